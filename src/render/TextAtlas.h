#pragma once
// Glyphs of the game's font baked into one alpha texture, and the layout of a label into quads.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace isle {

struct GlyphQuad {
    Vec2 p0, p1;  // pixels at the baked size; y down from the baseline of the first line
    Vec2 uv0, uv1;
    Color color;
    int line;
};

// A run of laid-out text: quads plus the size of the block, in baked-size pixels.
struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::vector<float> lineWidths;
    float lineHeight = 0;
    float ascent = 0;
    float Width() const;
    float Height() const { return lineHeight * static_cast<float>(lineWidths.size()); }
};

class TextAtlas {
public:
    static constexpr float kBakedSize = 48;
    static constexpr int kFirst = 32, kCount = 224;  // space to the end of Latin-1

    // Reads the font file and bakes it; false with the reason when the file is missing or damaged.
    bool Load(const std::filesystem::path& fontFile, std::string& error);
    bool loaded() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Lays out UTF-8 text; with `richText` the <color=...>, <b>, <i> and <size=...> tags are read
    // (colours applied) instead of shown. Characters outside the atlas show as '?'.
    void Layout(std::string_view text, bool richText, Color color, TextLayout& out) const;

private:
    struct Glyph {
        uint16_t x0, y0, x1, y1;
        float xoff, yoff, xadvance, xoff2, yoff2;
    };
    std::vector<uint8_t> pixels_;
    std::vector<Glyph> glyphs_;
    int width_ = 0, height_ = 0;
    float ascent_ = 0, lineHeight_ = 0;
};

// Reads "#RRGGBB", "#RRGGBBAA" or a few colour names; false when it is neither.
bool ParseRichColor(std::string_view text, Color& out);

}  // namespace isle
