/*
 * Slides a label along the camera's right until its whole width lies inside the view. LateUpdate
 * first puts back the local position saved in Start, so each frame's shift is worked out afresh
 * and shifts never add up.
 */
#include "game/ui/KeepLabelOnScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "game/ui/TextFit.h"

namespace isle {

void KeepLabelOnScreen::Start() {
    label_ = Ref<TextLabel>(GetComponent<TextLabel>());
    localPosition_ = transform()->LocalPosition();
}

void KeepLabelOnScreen::LateUpdate() {
    Transform* t = transform();
    t->SetLocalPosition(localPosition_);
    Camera* cam = Camera::main();
    if (!label_ || !cam || label_->text.empty()) return;
    const Vec3 at = t->Position();
    const Vec3 screen = cam->WorldToScreenPoint(at);
    if (screen.z <= 0) return;
    // Half the name's width in the world (a label's font size is world units x 100), and on the screen.
    const float halfWorld = TextWidth(label_->text, label_->fontSize) * 0.005f * std::abs(t->LossyScale().y);
    const Vec3 right = cam->transform()->Right();
    const float halfPixels = std::abs(cam->WorldToScreenPoint(at + right * halfWorld).x - screen.x);
    if (halfPixels <= 0) return;
    const Rect view = cam->pixelRect();
    if (screen.x < view.xMin() - halfPixels || screen.x > view.xMax() + halfPixels) return;
    const float lo = view.xMin() + margin + halfPixels, hi = view.xMax() - margin - halfPixels;
    // A name wider than the room between the margins leaves lo above hi, which std::clamp must not
    // be given; it is centred instead.
    const float x = lo > hi ? view.xMin() + view.width * 0.5f : std::clamp(screen.x, lo, hi);
    if (x == screen.x) return;
    // Pixels become world units through halfWorld / halfPixels: 0.5 units over 50 pixels turn a 20
    // pixel shift into 0.2.
    t->SetPosition(at + right * ((x - screen.x) * halfWorld / halfPixels));
}

}  // namespace isle
