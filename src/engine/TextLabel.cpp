/*
 * Splits a label's source text into runs that share one colour and weight. One scan looks for
 * tags; a known tag closes the run before it, then changes the colour stack or the bold count that
 * the next run will take. Anything else stays in the text of the run around it. The plain visible
 * text is these same runs joined, so both views agree on which tags were read.
 */
#include "engine/TextLabel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>

namespace isle {

namespace {
// Takes the value of a colour tag with or without quotes, as hex digits or as a name. No result
// tells Runs to show the tag as written. For example "#ff8000" in quotes gives the bytes 255, 128,
// 0, 255.
std::optional<Color> ParseColor(std::string_view v) {
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v.remove_prefix(1);
    if (!v.empty() && (v.back() == '"' || v.back() == '\'')) v.remove_suffix(1);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        // Alpha starts at 255, so six digits give an opaque colour and eight digits overwrite it.
        uint8_t bytes[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < v.size() / 2; ++i) {
            unsigned value = 0;
            for (size_t k = 0; k < 2; ++k) {
                char c = static_cast<char>(std::tolower(static_cast<unsigned char>(v[i * 2 + k])));
                if (c >= '0' && c <= '9')
                    value = value * 16 + static_cast<unsigned>(c - '0');
                else if (c >= 'a' && c <= 'f')
                    value = value * 16 + static_cast<unsigned>(c - 'a' + 10);
                else
                    return std::nullopt;
            }
            bytes[i] = static_cast<uint8_t>(value);
        }
        return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    struct Named {
        std::string_view name;
        Color c;
    };
    static const Named names[] = {{"white", Color::White()},         {"black", Color::Black()},
                                  {"red", Color::Red()},             {"green", Color(0, 1, 0)},
                                  {"blue", Color(0, 0, 1)},          {"yellow", Color(1, 0.92f, 0.016f)},
                                  {"orange", Color(1, 0.65f, 0)},    {"grey", Color(0.5f, 0.5f, 0.5f)},
                                  {"gray", Color(0.5f, 0.5f, 0.5f)}, {"cyan", Color(0, 1, 1)},
                                  {"magenta", Color(1, 0, 1)}};
    // Names must match exactly, so "Red" finds nothing, while hex digits are accepted in either
    // case.
    for (auto& n : names)
        if (n.name == v) return n.c;
    return std::nullopt;
}
}  // namespace

void TextLabel::Runs(std::vector<Run>& out) const {
    // The runs already in `out` are refilled in place and colour tags nest on a fixed stack, so a
    // label whose score changes every frame is read again without allocating.
    constexpr size_t kNesting = 16;
    std::array<Color, kNesting> colors{};
    colors[0] = color;
    size_t depth = 1;  // may pass kNesting: colours nested deeper show the last one kept
    int boldDepth = bold ? 1 : 0;
    size_t used = 0;
    const std::string_view s = text;
    size_t runStart = 0;
    // Between two known tags the text is one piece of the source, unknown tags included.
    auto flush = [&](size_t end) {
        // Adjacent tags leave nothing between them, and an empty piece must not become a run.
        if (end <= runStart) return;
        if (used == out.size()) out.emplace_back();
        Run& run = out[used++];
        run.text.assign(s.substr(runStart, end - runStart));
        run.color = colors[std::min(depth, kNesting) - 1];
        run.bold = boldDepth > 0;
    };
    size_t i = 0;
    while (i < s.size()) {
        if (richText && s[i] == '<') {
            size_t close = s.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = s.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag.starts_with("color=")) {
                    if (auto c = ParseColor(tag.substr(6))) {
                        flush(i);
                        if (depth < kNesting) colors[depth] = *c;
                        ++depth;
                    } else {
                        known = false;
                    }
                } else if (tag == "/color") {
                    flush(i);
                    // Level 1 is the label's own colour and is never popped, so a stray closing
                    // tag is hidden but changes nothing.
                    if (depth > 1) --depth;
                } else if (tag == "b") {
                    flush(i);
                    ++boldDepth;
                } else if (tag == "/b") {
                    flush(i);
                    if (boldDepth > 0) --boldDepth;
                } else {
                    known = false;
                }
                if (known) {
                    // In "a<b>c</b>" the first tag flushes "a" and moves on to index 4; the
                    // closing tag flushes "c" as bold and moves to 9, the end, where the last
                    // flush adds nothing.
                    i = close + 1;
                    runStart = i;
                    continue;
                }
            }
        }
        ++i;
    }
    flush(s.size());
    // Drops runs left over from an earlier, longer text.
    out.resize(used);
}

std::string TextLabel::VisibleText() const {
    std::vector<Run> runs;
    Runs(runs);
    std::string out;
    for (auto& r : runs) out += r.text;
    return out;
}

}  // namespace isle
