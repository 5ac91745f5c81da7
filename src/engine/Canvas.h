#pragma once
// The root of a screen-space GUI: it covers the whole screen and is drawn over the world.
// Canvases with a higher sortingOrder are drawn (and tapped) on top.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rect.h"

namespace isle {

class Canvas : public Component {
public:
    Canvas() { receivesFrameHooks_ = false; }

    int sortingOrder = 0;
    // Panels are laid out for this size and scaled to the screen; zero keeps one unit a pixel.
    Vec2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0.5f;  // 0 scales with the width, 1 with the height
    // The whole reference layout stays on the screen: the smaller of the two ratios, whatever the
    // match (a phone's column shown in the middle of a wide window, not cut at its top and bottom).
    bool fitInside = false;

    // Pixels a layout unit.
    float scaleFactor() const;
    // The screen in pixels.
    Rect pixelRect() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class GuiSystem;
    bool registered_ = false;
    uint64_t order_ = 0;  // enabling order, to break sortingOrder ties
};

}  // namespace isle
