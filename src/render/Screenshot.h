#pragma once
// PNG pictures of the frame.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace isle {

// `rgba` holds rows bottom first, as GL reads them; the file is written top first and opaque.
// Returns false, with the reason in `error`, when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace isle
