#pragma once
// A text shown on screen (on a canvas) or in the world.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace isle {

enum class TextAlignment { Left, Center, Right };
enum class TextVerticalAlignment { Top, Middle, Bottom };

class TextLabel : public Component {
public:
    TextLabel() { receivesFrameHooks_ = false; }

    std::string text;
    bool worldSpace = false;  // in the world, facing the camera, instead of on a canvas
    bool richText = true;     // <color=...> and similar tags are read, not shown
    TextAlignment alignment = TextAlignment::Center;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
    float fontSize = 36;      // pixels on screen; world units × 100 in the world
    Color color = Color::White();
    bool bold = false;
    bool wordWrap = true;         // screen labels wrap at their rectangle's width
    bool raycastTarget = false;   // labels let taps through to what lies below
    Color outlineColor = Color::Clear();  // drawn when its alpha is above 0
    float outlineWidth = 0;               // pixels

    void SetText(std::string t) { text = std::move(t); }

    // A run of text in one colour, after the rich-text tags are read.
    struct Run {
        std::string text;
        Color color;
        bool bold;
    };
    // The text as it is shown: with richText, <color=#rrggbb[aa]> or <color=name>, <b>, and their
    // closing tags are read; unknown or broken tags are shown as written.
    void Runs(std::vector<Run>& out) const;
    std::string VisibleText() const;
};

}  // namespace isle
