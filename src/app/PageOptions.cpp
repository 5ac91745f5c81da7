/*
 * Splits a query string at each '&' and turns every part into one or two command-line words,
 * checked against a small table of accepted keys. ArgsFromQuery drives the work, decoding key and
 * value separately, and KnownKeys spells out the table for its error message. The first part that
 * cannot be used ends the parse with an error.
 */
#include "app/PageOptions.h"

#include <array>

namespace isle {

namespace {

struct PageOption {
    // Without the leading dashes, which ArgsFromQuery adds.
    std::string_view key;
    bool takesValue;
};

// The rest of the command line (windows, folders, screenshots, headless) belongs to the desktop.
constexpr std::array kPageOptions = {
    PageOption{"scene", true},      PageOption{"autoplay", false}, PageOption{"levels", true},
    PageOption{"log-events", false}, PageOption{"seed", true},     PageOption{"frames", true},
    PageOption{"modes", true},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, an 'A'. A '%' without two hex digits after it is kept
            // as it stands.
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string KnownKeys() {
    std::string out;
    for (const PageOption& o : kPageOptions) out += (out.empty() ? "" : ", ") + std::string(o.key);
    return out;
}

}  // namespace

PageArgs ArgsFromQuery(std::string_view query) {
    PageArgs out;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty()) continue;
        size_t eq = part.find('=');
        // Decoded after the split, so an escaped '&' or '=' (%26, %3D) stays inside its key or
        // value.
        std::string key = Decode(part.substr(0, eq));
        std::optional<std::string> value;
        if (eq != std::string_view::npos) value = Decode(part.substr(eq + 1));
        const PageOption* found = nullptr;
        for (const PageOption& o : kPageOptions)
            if (o.key == key) found = &o;
        if (!found) {
            out.error = "the page does not take '" + key + "' (it takes " + KnownKeys() + ")";
            // Words from earlier parts are still in args, so a caller has to look at error first.
            return out;
        }
        out.args.push_back("--" + key);
        if (found->takesValue) {
            // A missing value goes on as an empty one, so the command line's own message names the option.
            out.args.push_back(value.value_or(""));
        } else if (value && !value->empty() && *value != "1" && *value != "true") {
            // "autoplay", "autoplay=" and "autoplay=1" all switch it on; "autoplay=0" is refused,
            // not read as off.
            out.error = "'" + key + "' is a switch and takes no value, not '" + *value + "'";
            return out;
        }
    }
    return out;
}

}  // namespace isle
