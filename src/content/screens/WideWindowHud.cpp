#include "content/screens/WideWindowHud.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace isle::screens {

void WideWindowHud::LateUpdate() {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    const auto& d = world().GetSystem<DisplaySettings>();
    const float w = static_cast<float>(d.width), h = static_cast<float>(d.height);
    // The wide layout's scale, as the canvas fits its reference inside the window.
    const float scale = std::min(w / wideReference.x, h / wideReference.y);
    wide_ = w > h && scale > 0 && w / scale >= wideRoom;
    canvas->referenceResolution = wide_ ? wideReference : phoneReference;
    for (Move& m : moves)
        if (m.element) m.element->anchoredPosition = wide_ ? m.wideAt : m.phoneAt;
}

}  // namespace isle::screens
