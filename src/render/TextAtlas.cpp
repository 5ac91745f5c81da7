#include "render/TextAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace isle {

namespace {

// The next code point of UTF-8 text; a broken sequence reads as one '?' and moves on a byte.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return '?';
    }
    uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xc0) != 0x80) {
            ++i;
            return '?';
        }
        cp = (cp << 6) | (cc & 0x3f);
    }
    i += extra + 1;
    return cp;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

float TextLayout::Width() const {
    float w = 0;
    for (float l : lineWidths) w = std::max(w, l);
    return w;
}

bool ParseRichColor(std::string_view t, Color& out) {
    if (!t.empty() && t.front() == '"' && t.size() >= 2 && t.back() == '"') t = t.substr(1, t.size() - 2);
    if (!t.empty() && t[0] == '#' && (t.size() == 7 || t.size() == 9)) {
        uint8_t b[4] = {0, 0, 0, 255};
        for (size_t k = 0; k + 1 < t.size(); k += 2) {
            int hi = HexDigit(t[k + 1]), lo = HexDigit(t[k + 2]);
            if (hi < 0 || lo < 0) return false;
            b[k / 2] = static_cast<uint8_t>(hi * 16 + lo);
        }
        out = Color::FromBytes(b[0], b[1], b[2], b[3]);
        return true;
    }
    static const std::pair<std::string_view, Color> names[] = {
        {"white", {1, 1, 1}},   {"black", {0, 0, 0}},     {"red", {1, 0, 0}},    {"green", {0, 0.5f, 0}},
        {"blue", {0, 0, 1}},    {"yellow", {1, 0.92f, 0.016f}}, {"orange", {1, 0.65f, 0}},
        {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}}, {"cyan", {0, 1, 1}}, {"magenta", {1, 0, 1}},
    };
    for (auto& [name, c] : names)
        if (t == name) {
            out = c;
            return true;
        }
    return false;
}

bool TextAtlas::Load(const std::filesystem::path& fontFile, std::string& error) {
    std::ifstream in(fontFile, std::ios::binary);
    if (!in) {
        error = "cannot open the font " + fontFile.string();
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "the font " + fontFile.string() + " is damaged";
        return false;
    }
    width_ = 1024;
    height_ = 1024;
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_);
    std::vector<stbtt_packedchar> packed(kCount);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, pixels.data(), width_, height_, 0, 2, nullptr)) {
        error = "cannot bake the font";
        return false;
    }
    // Oversampled so the labels stay smooth when drawn larger or smaller than the baked size.
    stbtt_PackSetOversampling(&pc, 2, 2);
    int ok = stbtt_PackFontRange(&pc, data.data(), 0, kBakedSize, kFirst, kCount, packed.data());
    stbtt_PackEnd(&pc);
    if (!ok) {
        error = "the font does not fit its atlas";
        return false;
    }
    float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
    glyphs_.resize(kCount);
    for (int i = 0; i < kCount; ++i) {
        auto& p = packed[i];
        glyphs_[i] = {p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance, p.xoff2, p.yoff2};
    }
    pixels_ = std::move(pixels);
    return true;
}

void TextAtlas::Layout(std::string_view text, bool richText, Color color, TextLayout& out) const {
    out.quads.clear();
    out.lineWidths.clear();
    out.lineHeight = lineHeight_;
    out.ascent = ascent_;
    if (glyphs_.empty()) return;
    Color current = color;
    Color stack[8];
    int depth = 0;
    float x = 0, y = 0;
    out.lineWidths.push_back(0);
    const float iw = 1.f / static_cast<float>(width_), ih = 1.f / static_cast<float>(height_);
    for (size_t i = 0; i < text.size();) {
        if (richText && text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                Color c;
                if (tag.starts_with("color=") && ParseRichColor(tag.substr(6), c)) {
                    if (depth < 8) stack[depth++] = current;
                    current = Color{c.r, c.g, c.b, c.a * color.a};
                } else if (tag == "/color") {
                    current = depth > 0 ? stack[--depth] : color;
                } else if (!(tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag.starts_with("size=") ||
                             tag == "/size")) {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        uint32_t cp = NextCodePoint(text, i);
        if (cp == '\n') {
            x = 0;
            y += lineHeight_;
            out.lineWidths.push_back(0);
            continue;
        }
        if (cp == '\r') continue;
        if (cp < kFirst || cp >= static_cast<uint32_t>(kFirst + kCount)) cp = '?';
        const Glyph& g = glyphs_[cp - kFirst];
        if (cp != ' ') {
            out.quads.push_back({{x + g.xoff, y + g.yoff},
                                 {x + g.xoff2, y + g.yoff2},
                                 {g.x0 * iw, g.y0 * ih},
                                 {g.x1 * iw, g.y1 * ih},
                                 current,
                                 static_cast<int>(out.lineWidths.size()) - 1});
        }
        x += g.xadvance;
        out.lineWidths.back() = x;
    }
}

}  // namespace isle
