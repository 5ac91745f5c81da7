#pragma once
// The settings file's format, apart from the disk: what a file's text holds and the text of a set of
// values. A file is JSON: {"version": 1, "values": {"Key": {"int": 5}, ...}}, each value tagged with
// its type ("int", "float", "string", or "bytes" in hex for text that is not UTF-8).

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace isle::settings_file {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// The format this game writes; a file of a higher one comes from a newer game.
constexpr int kVersion = 1;
// Larger files are not read: no settings of this game come near it.
constexpr size_t kMaxBytes = size_t{1} << 20;

struct Decoded {
    Values values;
    int version = kVersion;
    // One line for each value that could not be used, naming its key and why; the others are kept.
    std::vector<std::string> damaged;
    // Set when the text as a whole is not a settings file; nothing in it is used.
    std::optional<std::string> error;
};

Decoded Decode(std::string_view text);

// The file's text for these values, at most kMaxBytes, or none (with the reason in `why`).
std::optional<std::string> Encode(const Values& values, std::string* why = nullptr);

// Floats the file can keep: finite ones.
bool Storable(float value);

// Progress that only grows: "MaxPassedLevel" and each mode's "MaxPassedLevel_<Mode>", and "MyCoins".
// A save never writes a lower value over a higher one on disk unless this game lowered it itself.
// They are counts: one below 0 in a file is a damaged value.
bool NeverLowered(std::string_view key);

}  // namespace isle::settings_file
