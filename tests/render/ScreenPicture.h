#pragma once
// A picture the game saved from a real window, read back for the screenshot tests.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>  // its implementation is in ScreenPicture.cpp
#pragma GCC diagnostic pop

#include "engine/Math.h"

namespace isle::test {

// The pictures need a virtual display to draw in.
inline bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct Picture {
    int width = 0, height = 0;
    stbi_uc* pixels = nullptr;  // none when the file is missing or not a PNG

    explicit Picture(const std::filesystem::path& file) {
        int channels = 0;
        pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture() { stbi_image_free(pixels); }

    // Screen coordinates: origin bottom left, as the engine counts them.
    Color At(int x, int y) const {
        const stbi_uc* p = pixels + (static_cast<size_t>(height - 1 - y) * width + x) * 3;
        return Color::FromBytes(p[0], p[1], p[2]);
    }
    // Distinct colours on a grid of every third pixel: a drawn scene has many, a cleared screen one.
    size_t Colours() const {
        std::set<uint32_t> seen;
        for (int y = 0; y < height; y += 3)
            for (int x = 0; x < width; x += 3) {
                const stbi_uc* p = pixels + (static_cast<size_t>(y) * width + x) * 3;
                seen.insert((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
            }
        return seen.size();
    }
};

inline bool Near(const Color& a, const Color& b, float tolerance = 3.f / 255.f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace isle::test
