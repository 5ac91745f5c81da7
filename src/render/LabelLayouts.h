#pragma once
// Each label's glyph layout, kept between frames and made again only when its text, colour,
// tags or wrapping width change, so a screen of steady labels costs no layout and no allocation.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/TextLabel.h"
#include "render/TextAtlas.h"

namespace isle {

class LabelLayouts {
public:
    explicit LabelLayouts(const TextAtlas& atlas) : atlas_(atlas) {}

    // The layout of `label` wrapped at `wrapWidth` (baked-size pixels, 0 for none).
    const TextLayout& For(const TextLabel& label, float wrapWidth, int64_t frame);
    // Forgets labels not asked for since `frame`.
    void Forget(int64_t olderThan);
    size_t size() const { return entries_.size(); }
    int64_t layoutsMade() const { return made_; }

private:
    struct Entry {
        std::string text;
        Color color;
        bool richText = false;
        bool bold = false;
        float wrap = -1;
        int64_t lastUsed = 0;
        TextLayout layout;
    };
    const TextAtlas& atlas_;
    // Keyed by address; the inputs are compared too, so a new label at a freed one's address is safe.
    std::unordered_map<const TextLabel*, Entry> entries_;
    std::vector<TextLabel::Run> runs_;
    int64_t made_ = 0;
};

}  // namespace isle
