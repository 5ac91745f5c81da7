#include "engine/RectTransform.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace isle {

namespace {
// The rectangle children lay out in, and the pixels a layout unit there.
RectTransform::Frame ParentFrame(const GameObject* go) {
    for (const Transform* t = go->transform()->Parent(); t; t = t->Parent()) {
        const GameObject* p = t->gameObject();
        // The canvas covers the screen whatever rectangle its own object carries.
        if (auto* canvas = p->GetComponent<Canvas>()) return {canvas->pixelRect(), Vec2(canvas->scaleFactor())};
        if (auto* rt = p->GetComponent<RectTransform>()) return rt->ComputeFrame();
    }
    // Outside any canvas: the whole screen, one unit a pixel.
    auto& d = go->world().GetSystem<DisplaySettings>();
    return {Rect(0, 0, static_cast<float>(d.width), static_cast<float>(d.height)), Vec2(1)};
}
}  // namespace

RectTransform::Frame RectTransform::ComputeFrame() const {
    // An element on the canvas object itself covers the canvas.
    if (auto* canvas = GetComponent<Canvas>()) return {canvas->pixelRect(), Vec2(canvas->scaleFactor())};
    const Frame parent = ParentFrame(gameObject());
    const Rect& pr = parent.rect;
    const Vec2 aMin = pr.min() + anchorMin * pr.size();
    const Vec2 aMax = pr.min() + anchorMax * pr.size();
    const Vec2 size = (aMax - aMin) + sizeDelta * parent.scale;
    const Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition * parent.scale;
    const Vec3 ls = transform()->LocalScale();
    const Vec2 scaled = size * Vec2(ls.x, ls.y);
    Rect r(pivotPos.x - scaled.x * pivot.x, pivotPos.y - scaled.y * pivot.y, scaled.x, scaled.y);
    // A negative scale mirrors the element; the rectangle itself stays the right way round.
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return {r, parent.scale * Vec2(ls.x, ls.y)};
}

Rect RectTransform::ScreenRect() const { return ComputeFrame().rect; }

Vec2 RectTransform::ScreenPosition() const {
    const Frame parent = ParentFrame(gameObject());
    const Rect& pr = parent.rect;
    const Vec2 aMin = pr.min() + anchorMin * pr.size();
    const Vec2 aMax = pr.min() + anchorMax * pr.size();
    return aMin + (aMax - aMin) * pivot + anchoredPosition * parent.scale;
}

void RectTransform::SetScreenPosition(Vec2 pixels) {
    const Frame parent = ParentFrame(gameObject());
    const Vec2 now = ScreenPosition();
    const Vec2 s{parent.scale.x != 0 ? parent.scale.x : 1, parent.scale.y != 0 ? parent.scale.y : 1};
    anchoredPosition += (pixels - now) / s;
}

}  // namespace isle
