/*
 * Converts between the settings file's text and typed values, without touching the disk. Decode
 * checks the document as a whole and then passes each entry to ReadValue, which picks a reader by
 * tag. A fault in the document leaves only an error, while a fault in one entry drops that entry
 * and adds a line to the damaged list. Encode goes the other way and gives either a complete text
 * or none.
 */
#include "engine/SettingsFile.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

namespace isle::settings_file {

using nlohmann::json;

namespace {

bool IsUtf8(const std::string& s) {
    // With its default error handling, dump throws on bytes that are not UTF-8, so the library's
    // own check decides the answer.
    try {
        (void)json(s).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

std::string ToHex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    // The bytes must be unsigned: a negative char shifted right would index before the table. Byte
    // 0xE9 gives "e9".
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> FromHex(const std::string& h) {
    // Each byte takes two digits, so an odd length is refused. Empty text gives an empty string.
    if (h.size() % 2) return std::nullopt;
    std::string out;
    out.reserve(h.size() / 2);
    for (size_t i = 0; i < h.size(); i += 2) {
        int hi = HexDigit(h[i]), lo = HexDigit(h[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "4f" gives 4 * 16 + 15 = 79.
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// A whole number within the int range, or why not.
std::optional<int> ReadInt(const json& v, std::string& why) {
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for both
    // kinds, so parsed negative numbers come here and the others go to the next branch.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        auto n = v.get<int64_t>();
        if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
    } else if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)) return static_cast<int>(v.get<uint64_t>());
    } else if (v.is_number_float()) {
        // 1e3 and 5.0 are accepted as 1000 and 5, while 2.5 is refused. The range is checked
        // before the cast, which is undefined for a double that does not fit an int.
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) {
            why = "not a whole number";
            return std::nullopt;
        }
        if (d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
    } else {
        why = "not a number";
        return std::nullopt;
    }
    // Reached by numbers of any kind that failed their range check, such as 3000000000.
    why = "outside the range of whole numbers the game keeps";
    return std::nullopt;
}

std::optional<float> ReadFloat(const json& v, std::string& why) {
    if (!v.is_number()) {
        why = "not a number";
        return std::nullopt;
    }
    double d = v.get<double>();
    // Checked while still a double, because narrowing a value such as 1e39 to float would be
    // undefined.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
        why = "outside the range of numbers the game keeps";
        return std::nullopt;
    }
    return static_cast<float>(d);
}

std::optional<Value> ReadValue(const json& v, std::string& why) {
    if (!v.is_object()) {
        why = "not a tagged value";
        return std::nullopt;
    }
    // The first tag present decides, even if its content is bad: {"int": "x", "float": 1} is
    // damaged, not read as a float.
    if (auto it = v.find("int"); it != v.end()) {
        if (auto i = ReadInt(*it, why)) return Value(*i);
        return std::nullopt;
    }
    if (auto it = v.find("float"); it != v.end()) {
        if (auto f = ReadFloat(*it, why)) return Value(*f);
        return std::nullopt;
    }
    if (auto it = v.find("string"); it != v.end()) {
        if (it->is_string()) return Value(it->get<std::string>());
        why = "not text";
        return std::nullopt;
    }
    if (auto it = v.find("bytes"); it != v.end()) {
        if (it->is_string())
            if (auto bytes = FromHex(it->get<std::string>())) return Value(std::move(*bytes));
        why = "not hex digits";
        return std::nullopt;
    }
    why = "of unknown type";
    return std::nullopt;
}

// The type a tagged value was read as (the first of its tags that ReadValue looks at).
const char* TagOf(const json& v) {
    // Keep this order the same as in ReadValue, or the message in Decode would name the wrong tag.
    for (const char* tag : {"int", "float", "string", "bytes"})
        if (v.contains(tag)) return tag;
    return "";
}

}  // namespace

bool Storable(float value) { return std::isfinite(value); }

bool NeverLowered(std::string_view key) {
    // The underscore is part of the prefix, so "MaxPassedLevel2" does not match.
    return key == "MaxPassedLevel" || key.starts_with("MaxPassedLevel_") || key == "MyCoins";
}

Decoded Decode(std::string_view text) {
    Decoded out;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        out.error = e.what();
        return out;
    }
    if (!doc.is_object()) {
        out.error = "not a settings file";
        return out;
    }
    // A missing version leaves the default, kVersion. A higher one is not refused here but handed
    // to the caller in out.version.
    if (auto it = doc.find("version"); it != doc.end()) {
        std::string why;
        auto version = ReadInt(*it, why);
        if (!version || *version < 1) {
            out.error = "its format version is not a whole number of at least 1";
            return out;
        }
        out.version = *version;
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        out.error = "it has no values";
        return out;
    }
    for (auto it = values->begin(); it != values->end(); ++it) {
        std::string why;
        auto v = ReadValue(it.value(), why);
        // Progress and coins are whole numbers counted up from 0. A count of another type would be read
        // as none and saved over; one below 0 would swallow what the player wins next (both come from
        // a hand-edited file).
        if (v && NeverLowered(it.key())) {
            if (!std::holds_alternative<int>(*v)) {
                why = std::string("a count stored as \"") + TagOf(it.value()) + "\", not \"int\"";
                v.reset();
            } else if (std::get<int>(*v) < 0) {
                why = "a count below 0";
                v.reset();
            }
        }
        if (v) out.values[it.key()] = std::move(*v);
        else out.damaged.push_back(json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace) + " is " + why);
    }
    return out;
}

std::optional<std::string> Encode(const Values& values, std::string* why) {
    // Starts as an object, not null, so that an empty set of values still decodes: Decode requires
    // "values" to be an object.
    json tagged = json::object();
    for (auto& [key, v] : values) {
        // Only values have a hex form, so one bad key stops the whole encoding.
        if (!IsUtf8(key)) {
            if (why) *why = "a key is not UTF-8 text";
            return std::nullopt;
        }
        if (auto* i = std::get_if<int>(&v)) {
            tagged[key] = {{"int", *i}};
        } else if (auto* f = std::get_if<float>(&v)) {
            // The library writes a non-finite number as null, which ReadFloat would refuse on the
            // next load.
            if (!Storable(*f)) {
                if (why) *why = "the value of " + json(key).dump() + " is not a finite number";
                return std::nullopt;
            }
            tagged[key] = {{"float", *f}};
        } else if (IsUtf8(std::get<std::string>(v))) {
            tagged[key] = {{"string", std::get<std::string>(v)}};
        } else {
            tagged[key] = {{"bytes", ToHex(std::get<std::string>(v))}};
        }
    }
    json doc = {{"version", kVersion}, {"values", std::move(tagged)}};
    std::string text = doc.dump(2) + "\n";
    // Indentation is given up first; only if the compact text is also over the limit does encoding
    // fail.
    if (text.size() > kMaxBytes) text = doc.dump() + "\n";  // still readable, only not laid out
    if (text.size() > kMaxBytes) {
        if (why) *why = "the values would take " + std::to_string(text.size()) + " bytes, more than the " +
                        std::to_string(kMaxBytes) + " the game reads back";
        return std::nullopt;
    }
    return text;
}

}  // namespace isle::settings_file
