#pragma once
// Floats to and from text the way <charconv> does it: shortest text that reads back exactly, and a
// whole-text parse with no locale, no leading blanks or '+'. The browser build's library has
// <charconv> for whole numbers only; there the same results come from the C library.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace isle {

inline std::string FloatText(float v) {
    char buf[32];
#if defined(__cpp_lib_to_chars)
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
#else
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
#endif
}

// True, with `out` set, when the whole of `text` is one number.
inline bool ParseFloat(std::string_view text, float& out) {
    if (text.empty() || text.front() == '+' || text.front() == ' ') return false;
#if defined(__cpp_lib_to_chars)
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), out);
    return err == std::errc() && end == text.data() + text.size();
#else
    if (text.size() >= 64) return false;
    char buf[64];
    text.copy(buf, text.size());
    buf[text.size()] = '\0';
    char* end = nullptr;
    float v = std::strtof(buf, &end);
    if (end != buf + text.size() || (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')))
        return false;
    out = v;
    return true;
#endif
}

}  // namespace isle
