#include "game/ui/TextFit.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace isle {

namespace {
// Advances of the printable ASCII characters in the game font, in 1/2048 of the font size.
constexpr unsigned short kAdvance[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,   // space to /
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,  // 0 to ?
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,  // @ to O
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,  // P to _
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,  // ` to o
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716,        // p to ~
};
// Letters beyond ASCII are mostly accented ones, as wide as a wide plain letter.
constexpr unsigned short kOtherAdvance = 1600;

// The length in bytes of the UTF-8 character starting at s[i] (1 for a broken byte).
size_t CharLength(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    for (size_t k = 1; k < n; ++k)
        if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 1;
    return n;
}

float Advance(std::string_view s, size_t i, size_t len, float fontSize) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const unsigned a = len == 1 && c >= 32 && c < 127 ? kAdvance[c - 32] : kOtherAdvance;
    return fontSize * static_cast<float>(a) / 2048.f;
}
}  // namespace

float TextWidth(std::string_view text, float fontSize) {
    float w = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = CharLength(text, i);
        w += Advance(text, i, n, fontSize);
        i += n;
    }
    return w;
}

std::string FitText(std::string_view text, float width, float fontSize) {
    if (TextWidth(text, fontSize) <= width) return std::string(text);
    const float room = width - TextWidth("...", fontSize);
    float w = 0;
    size_t end = 0;
    while (end < text.size()) {
        const size_t n = CharLength(text, end);
        const float a = Advance(text, end, n, fontSize);
        if (w + a > room) break;
        w += a;
        end += n;
    }
    // No blank before the dots.
    while (end > 0 && text[end - 1] == ' ') --end;
    return std::string(text.substr(0, end)) + "...";
}

std::string DrawableText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t n = CharLength(text, i);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // One byte: ASCII from the blank on; two bytes from 0xC2 0xA0 to 0xC3 0xBF: the rest of Latin-1.
        const bool drawable = n == 1 ? c >= 32 && c < 127
                                     : n == 2 && (c == 0xC3 || (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) >= 0xA0));
        if (drawable) out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

namespace {
// The room a screen label has for its text, in layout units; none without a rectangle.
float RoomOf(const TextLabel& label) {
    const RectTransform* rt = label.gameObject()->GetComponent<RectTransform>();
    if (!rt) return -1;
    float width = rt->sizeDelta.x;
    if (rt->anchorMin.x != rt->anchorMax.x) {
        const RectTransform::Frame f = rt->ComputeFrame();
        width = f.scale.x > 0 ? f.rect.width / f.scale.x : width;
    }
    // A little short of the box: the outline and the bold copy widen the letters.
    return width * 0.95f;
}
}  // namespace

void SetFittedText(TextLabel& label, std::string_view text) { SetFittedText(label, text, label.fontSize, 1.f); }

void SetFittedText(TextLabel& label, std::string_view text, float fontSize, float smallest) {
    label.wordWrap = false;
    label.fontSize = fontSize;
    const float room = RoomOf(label);
    if (room < 0) {
        label.SetText(std::string(text));
        return;
    }
    const float needed = TextWidth(text, fontSize);
    // A hair under the exact fit, so the fitted letters are not cut for a rounding.
    if (needed > room && needed > 0) label.fontSize = fontSize * std::max(room / needed * 0.999f, std::min(smallest, 1.f));
    label.SetText(FitText(text, room, label.fontSize));
}

}  // namespace isle
