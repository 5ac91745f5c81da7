#pragma once
// A coloured GUI rectangle, optionally filled only in part (progress bars, radial timers).

#include "engine/Component.h"
#include "engine/Math.h"

namespace isle {

class Image : public Component {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // The outline a simple image covers: its rectangle, or the ellipse inside it (joystick discs).
    enum class Outline { Rectangle, Ellipse };
    // Horizontal: Left, Right; Vertical: Bottom, Top; Radial360: Bottom, Right, Top, Left.
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1, RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    Image() { receivesFrameHooks_ = false; }

    Color color = Color::White();
    Type type = Type::Simple;
    Outline outline = Outline::Rectangle;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;    // 0..1 of the fill shown; read clamped
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool raycastTarget = true;  // catches taps (and keeps them from what lies below)

    void SetFillAmount(float f) { fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
    float ClampedFill() const { return fillAmount < 0 ? 0 : (fillAmount > 1 ? 1 : fillAmount); }
};

}  // namespace isle
