#pragma once
// Where things over a figure (a name, a crown, a count) stand on the screen, bottom to top in
// screen pixels, for tests that check none hides another.

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/TextLabel.h"
#include "game/ui/TextFit.h"

namespace isle::test {

// A label's lowest and highest pixel: one line of its letters, upright to the camera.
inline std::pair<float, float> LabelSpan(const Camera& cam, Transform* t) {
    const auto* label = t->gameObject()->GetComponent<TextLabel>();
    const Vec3 up = cam.transform()->Up();
    const float half = label->fontSize / 100.f * 0.5f;
    return {cam.WorldToScreenPoint(t->Position() - up * half).y, cam.WorldToScreenPoint(t->Position() + up * half).y};
}

// A shape's lowest and highest pixel with the shapes it carries, from their bounds' corners.
inline std::pair<float, float> ShapeSpan(const Camera& cam, Transform* t) {
    std::vector<MeshRenderer*> shapes;
    t->gameObject()->GetComponentsInChildren<MeshRenderer>(shapes, true);
    float lo = 1e9f, hi = -1e9f;
    for (const MeshRenderer* shape : shapes) {
        const Bounds b = shape->WorldBounds();
        for (int c = 0; c < 8; ++c) {
            const Vec3 corner{c & 1 ? b.max().x : b.min().x, c & 2 ? b.max().y : b.min().y, c & 4 ? b.max().z : b.min().z};
            const float y = cam.WorldToScreenPoint(corner).y;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    }
    return {lo, hi};
}

// Where a screen label's letters are: its text's width and font height, placed in its rectangle.
inline Rect LetterBox(const TextLabel* l) {
    const auto f = l->gameObject()->GetComponent<RectTransform>()->ComputeFrame();
    const float w = TextWidth(l->text, l->fontSize) * f.scale.x, h = l->fontSize * f.scale.y;
    const float x = l->alignment == TextAlignment::Left    ? f.rect.xMin()
                    : l->alignment == TextAlignment::Right ? f.rect.xMax() - w
                                                           : f.rect.center().x - w * 0.5f;
    return Rect(x, f.rect.center().y - h * 0.5f, w, h);
}

}  // namespace isle::test
