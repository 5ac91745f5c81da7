/*
 * Checks the size against the buffer, copies the rows in reverse order, creates the target folder
 * and hands the copy to stb_image_write.
 */
#include "render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace isle {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    const size_t row = static_cast<size_t>(width) * 4;
    // A negative width wraps row to a huge value, so the sign tests come first.
    if (width <= 0 || height <= 0 || rgba.size() < row * height) {
        error = "no picture to write";
        return false;
    }
    std::vector<uint8_t> flipped(row * height);
    for (int y = 0; y < height; ++y) {
        // At height 3, y 0 reads row 2.
        const uint8_t* src = rgba.data() + row * (height - 1 - y);
        uint8_t* dst = flipped.data() + row * y;
        for (size_t i = 0; i < row; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;  // blending leaves the frame's alpha meaningless
        }
    }
    if (file.has_parent_path()) {
        // Taking ec keeps a folder failure from throwing; it shows up as a failed write below.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace isle
