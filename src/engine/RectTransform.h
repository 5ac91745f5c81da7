#pragma once
// Where a GUI element sits on the screen, relative to its parent's rectangle (the canvas covers
// the screen). The object's transform scale applies around the pivot; its position and rotation
// are not used for GUI layout.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rect.h"

namespace isle {

class RectTransform : public Component {
public:
    RectTransform() { receivesFrameHooks_ = false; }

    Vec2 anchorMin{0.5f, 0.5f};      // 0..1 across the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};          // 0..1 across this rectangle
    Vec2 anchoredPosition{0, 0};     // pivot from the anchors' reference point, layout units
    Vec2 sizeDelta{100, 100};        // size beyond the anchors' span, layout units

    // The rectangle in screen pixels (bottom-left origin), through the parents up to the canvas.
    Rect ScreenRect() const;
    // The pivot's place on the screen in pixels.
    Vec2 ScreenPosition() const;
    // Moves the element so its pivot lands on a screen pixel (a reticle following a world point).
    void SetScreenPosition(Vec2 pixels);

    // Fills the parent: anchors at the corners, no size beyond them.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }

    struct Frame {
        Rect rect;     // pixels
        Vec2 scale;    // pixels a layout unit, with the scales above
    };
    Frame ComputeFrame() const;
};

}  // namespace isle
