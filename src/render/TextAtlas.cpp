/*
 * Bakes a font into one alpha texture and lays text out as textured quads. Load must succeed
 * first; BeginLayout then resets a TextLayout, and each AppendRun continues from the pen and word
 * state stored in it. The atlas does not change during layout, so one atlas can serve many
 * layouts. Positions are in pixels at the baked size, with y growing downwards.
 */
#include "render/TextAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace isle {

namespace {

// The next code point of UTF-8 text; a broken sequence reads as one '?' and moves on a byte.
// A broken sequence reads as one '?' for the lead byte and the continuation bytes after it.
uint32_t Broken(std::string_view s, size_t& i) {
    // Skips the lead byte and at most three continuation bytes, so the index moves on by at least
    // one and the loop in AppendRun ends. For the bytes E2 82 41 it stops before 41: one '?' and
    // then 'A'.
    size_t k = i + 1;
    while (k < s.size() && k < i + 4 && (static_cast<unsigned char>(s[k]) & 0xc0) == 0x80) ++k;
    i = k;
    return '?';
}

// The next code point of UTF-8 text.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte tell how many continuation bytes follow: 110 one, 1110 two,
    // 11110 three. A stray continuation byte or any other lead gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    if (extra < 0 || i + extra >= s.size()) return Broken(s, i);
    // The mask keeps the payload bits of the lead, and each further byte adds six. For C3 A9 that
    // is 3, then 3 * 64 + 0x29 = 0xE9.
    uint32_t cp = c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xc0) != 0x80) return Broken(s, i);
        cp = (cp << 6) | (cc & 0x3f);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

float TextLayout::Width() const {
    float w = 0;
    for (float l : lineWidths) w = std::max(w, l);
    return w;
}

bool TextAtlas::Load(const std::filesystem::path& fontFile, std::string& error) {
    std::ifstream in(fontFile, std::ios::binary);
    if (!in) {
        error = "cannot open the font " + fontFile.string();
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The empty check comes first because the font functions read from the data. `info` points
    // into `data` without copying it, so `data` must stay alive until the metrics are read below.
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
    // The oversampling has to be set before this call to have an effect. The result is 0 when a
    // glyph found no room.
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
    // The font's descent is negative below the baseline, so subtracting it adds its depth. The
    // scale makes ascent minus descent equal kBakedSize, so a line is 48 pixels plus the scaled
    // gap.
    lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
    glyphs_.resize(kCount);
    for (int i = 0; i < kCount; ++i) {
        auto& p = packed[i];
        // The first four values are the glyph's box in atlas pixels; the offsets and the advance
        // are in baked-size pixels from the pen. With 2 x 2 oversampling the box is about twice as
        // large as the quad it fills.
        glyphs_[i] = {p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance, p.xoff2, p.yoff2};
    }
    // Stored last, so a first load that fails leaves loaded() false.
    pixels_ = std::move(pixels);
    return true;
}

// Leaves one line of width 0 rather than none, because AppendRun reads and writes
// lineWidths.back().
void TextAtlas::BeginLayout(TextLayout& out) const {
    out.quads.clear();
    out.lineWidths.assign(1, 0.f);
    out.lineHeight = lineHeight_;
    out.ascent = ascent_;
    out.wordStartQuad = 0;
    out.wordStartX = out.lineEndBeforeSpace = out.penX = 0;
    out.lineHasBreak = false;
}

// The word state lives in `out`, not in locals, so a word split over two runs of different colours
// still wraps as one. Without a loaded font the layout stays as it is.
void TextAtlas::AppendRun(std::string_view text, Color color, float wrapWidth, TextLayout& out) const {
    if (glyphs_.empty()) return;
    const float iw = 1.f / static_cast<float>(width_), ih = 1.f / static_cast<float>(height_);
    auto newLine = [&]() {
        out.penX = 0;
        out.lineWidths.push_back(0);
        out.wordStartQuad = out.quads.size();
        out.wordStartX = 0;
        out.lineHasBreak = false;
    };
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodePoint(text, i);
        if (cp == '\n') {
            newLine();
            continue;
        }
        // Dropped, so "\r\n" makes a single line break.
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        if (cp < kFirst || cp >= static_cast<uint32_t>(kFirst + kCount)) cp = '?';
        const Glyph& g = glyphs_[cp - kFirst];
        if (cp == ' ') {
            // A space moves the pen but not the line's width. The width before it is kept for the
            // case that the next word wraps, so trailing spaces do not count.
            out.lineEndBeforeSpace = out.lineWidths.back();
            out.penX += g.xadvance;
            out.wordStartQuad = out.quads.size();
            out.wordStartX = out.penX;
            out.lineHasBreak = true;
            continue;
        }
        // The pen must be past 0, so a glyph wider than the limit is placed at the start of a line
        // instead of being pushed down again.
        if (wrapWidth > 0 && out.penX + g.xadvance > wrapWidth && out.penX > 0) {
            const int line = static_cast<int>(out.lineWidths.size());
            if (out.lineHasBreak) {
                // The word so far moves down to a line of its own.
                float shift = out.wordStartX;
                // With a limit of 100, a word begun at 60, the pen at 95 and a glyph 10 wide, the
                // word is 35 wide. Its quads move left by 60 and down one line, and the glyph
                // follows at 35.
                float wordWidth = out.penX - shift;
                out.lineWidths.back() = out.lineEndBeforeSpace;
                out.lineWidths.push_back(wordWidth);
                for (size_t q = out.wordStartQuad; q < out.quads.size(); ++q) {
                    out.quads[q].p0 += Vec2(-shift, lineHeight_);
                    out.quads[q].p1 += Vec2(-shift, lineHeight_);
                    out.quads[q].line = line;
                }
                out.penX = wordWidth;
                out.wordStartX = 0;
                out.lineHasBreak = false;
            } else {
                newLine();
            }
        }
        const float y = lineHeight_ * static_cast<float>(out.lineWidths.size() - 1);
        out.quads.push_back({{out.penX + g.xoff, y + g.yoff},
                             {out.penX + g.xoff2, y + g.yoff2},
                             {g.x0 * iw, g.y0 * ih},
                             {g.x1 * iw, g.y1 * ih},
                             color,
                             static_cast<int>(out.lineWidths.size()) - 1});
        out.penX += g.xadvance;
        out.lineWidths.back() = out.penX;
    }
}

}  // namespace isle
