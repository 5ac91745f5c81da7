#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GuiSystem.h"
#include "engine/Screen.h"

namespace isle {

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    auto& d = world().GetSystem<DisplaySettings>();
    // Between the width's and the height's ratios, averaged in log space so that halving one
    // and doubling the other cancel out.
    float lw = std::log2(static_cast<float>(d.width) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(d.height) / referenceResolution.y);
    if (fitInside) return std::exp2(std::min(lw, lh));
    float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    return std::exp2(lw + (lh - lw) * m);
}

Rect Canvas::pixelRect() const {
    auto& d = world().GetSystem<DisplaySettings>();
    return Rect(0, 0, static_cast<float>(d.width), static_cast<float>(d.height));
}

void Canvas::OnEnable() {
    if (!registered_) {
        world().GetSystem<GuiSystem>().Add(this);
        registered_ = true;
    }
}

void Canvas::OnDisable() {
    if (registered_) {
        if (auto* g = world().FindSystem<GuiSystem>()) g->Remove(this);
        registered_ = false;
    }
}

}  // namespace isle
