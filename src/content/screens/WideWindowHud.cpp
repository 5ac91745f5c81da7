/*
 * Switches canvases and world labels between phone and wide layouts, measuring the window anew at
 * each late update so that a resize takes effect. Both components share one test of the window's
 * shape. Phone values are captured once, at registration or start, and each pass derives from
 * them, so growth never accumulates.
 */
#include "content/screens/WideWindowHud.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/ui/WorldLabelSize.h"

namespace isle::screens {

bool TakesWideLayout(float width, float height, Vec2 wideReference, float wideRoom) {
    // The wide layout's scale, as the canvas fits its reference inside the window.
    const float scale = std::min(width / wideReference.x, height / wideReference.y);
    // With the defaults, 1920 x 1080 gives scale 1.35 and 1422 units across, so wide; 1280 x 800
    // gives 1280, short of 1300.
    return width > height && scale > 0 && width / scale >= wideRoom;
}

void WideWindowHud::LateUpdate() {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    const auto& d = world().GetSystem<DisplaySettings>();
    wide_ = TakesWideLayout(static_cast<float>(d.width), static_cast<float>(d.height), wideReference, wideRoom);
    canvas->referenceResolution = wide_ ? wideReference : phoneReference;
    // Rewritten each pass, so a listed element moved elsewhere snaps back.
    for (Move& m : moves)
        if (m.element) m.element->anchoredPosition = wide_ ? m.wideAt : m.phoneAt;
}

void WideAt(GameObject& element, Vec2 wideAt) {
    auto* rect = element.GetComponent<RectTransform>();
    auto* wide = element.GetComponentInParent<WideWindowHud>();
    if (!rect || !wide) return;
    // The current position becomes the phone's, so register an element once, after its phone
    // placement.
    wide->moves.push_back({Ref<RectTransform>(rect), rect->anchoredPosition, wideAt});
    if (wide->Wide()) rect->anchoredPosition = wideAt;
}

void WideWindowWorldLabel::Start() {
    label_ = Ref<TextLabel>(GetComponent<TextLabel>());
    sizer_ = Ref<WorldLabelSize>(GetComponent<WorldLabelSize>());
    if (label_) phoneSize_ = label_->fontSize;
    phoneAt_ = transform()->LocalPosition();
    LateUpdate();
}

void WideWindowWorldLabel::LateUpdate() {
    if (!label_ || phoneSize_ <= 0) return;
    const auto& d = world().GetSystem<DisplaySettings>();
    const bool wide = TakesWideLayout(static_cast<float>(d.width), static_cast<float>(d.height));
    if (sizer_) sizer_->scale = wide ? grow : 1.f;
    else label_->fontSize = wide ? phoneSize_ * grow : phoneSize_;
    if (!keepFoot) return;
    // Half the letters' growth, in world units (a font size is a hundredth of one), in the parent's.
    const float lift = wide ? phoneSize_ * (grow - 1.f) / 200.f : 0.f;
    const Transform* parent = transform()->Parent();
    const float scale = parent ? parent->LossyScale().y : 1.f;
    transform()->SetLocalPosition(phoneAt_ + Vec3(0, scale > 0 ? lift / scale : lift, 0));
}

}  // namespace isle::screens
