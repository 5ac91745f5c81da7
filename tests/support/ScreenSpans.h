#pragma once
// Where things over a figure (a name, a crown, a count) stand on the screen, bottom to top in
// screen pixels, for tests that check none hides another.

#include <algorithm>
#include <string>
#include <string_view>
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

// The lines a screen label's text takes: one, or as many as it breaks into between words at its
// rectangle's width (`width`, layout units) when it wraps there. The font is drawn with its whole
// height (ascent to descent, 2384 of its 2048 units) at the font size, so its letters are narrower
// than TextWidth's room for them, which wrapping goes by; `widest` is TextWidth's.
inline int WrappedLines(const TextLabel* l, float width, float& widest) {
    constexpr float kDrawn = 2048.f / 2384.f;
    widest = TextWidth(l->text, l->fontSize);
    if (!l->wordWrap || widest * kDrawn <= width) return 1;
    width /= kDrawn;
    const float space = TextWidth(" ", l->fontSize);
    int lines = 1;
    float line = -space;
    widest = 0;
    for (size_t at = 0; at <= l->text.size();) {
        size_t end = l->text.find(' ', at);
        if (end == std::string::npos) end = l->text.size();
        const float word = TextWidth(std::string_view(l->text).substr(at, end - at), l->fontSize);
        if (line + space + word > width && line > 0) {
            widest = std::max(widest, line);
            ++lines;
            line = word;
        } else {
            line += space + word;
        }
        at = end + 1;
    }
    widest = std::min(std::max(widest, line), width * kDrawn);
    return lines;
}

// Where a screen label's letters are: its text's width (TextWidth's, or `asDrawn`, as wide as the
// font draws it) and font height (its lines' when it wraps), placed in its rectangle.
inline Rect LetterBox(const TextLabel* l, bool asDrawn = false) {
    const auto f = l->gameObject()->GetComponent<RectTransform>()->ComputeFrame();
    float widest = 0;
    const int lines = WrappedLines(l, f.rect.width / f.scale.x, widest);
    if (asDrawn) widest *= 2048.f / 2384.f;
    // Its lines stand the font size apart.
    const float w = widest * f.scale.x, h = l->fontSize * static_cast<float>(lines) * f.scale.y;
    const float x = l->alignment == TextAlignment::Left    ? f.rect.xMin()
                    : l->alignment == TextAlignment::Right ? f.rect.xMax() - w
                                                           : f.rect.center().x - w * 0.5f;
    return Rect(x, f.rect.center().y - h * 0.5f, w, h);
}

}  // namespace isle::test
