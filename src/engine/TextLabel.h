#pragma once
// A text shown on screen (on a canvas) or in the world.

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace isle {

enum class TextAlignment { Left, Center, Right };

class TextLabel : public Component {
public:
    TextLabel() { receivesFrameHooks_ = false; }

    std::string text;
    bool worldSpace = false;  // in the world, facing the camera, instead of on a canvas
    bool richText = true;     // <color=...> and similar tags are read, not shown
    TextAlignment alignment = TextAlignment::Center;
    float fontSize = 36;      // pixels on screen; world units × 100 in the world
    Color color = Color::White();

    void SetText(std::string t) { text = std::move(t); }
};

}  // namespace isle
