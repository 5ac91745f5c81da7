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

    // The pen, and where the word being laid out began, for the next run and for wrapping.
    float penX = 0;
    size_t wordStartQuad = 0;
    float wordStartX = 0, lineEndBeforeSpace = 0;
    bool lineHasBreak = false;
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

    // Starts an empty layout; runs are then appended one after another.
    void BeginLayout(TextLayout& out) const;
    // Lays out a run of UTF-8 text after what `out` holds. With `wrapWidth` > 0 (baked-size pixels)
    // lines break between words, or inside a word longer than a line. Characters outside the atlas
    // show as '?'.
    void AppendRun(std::string_view text, Color color, float wrapWidth, TextLayout& out) const;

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

}  // namespace isle
