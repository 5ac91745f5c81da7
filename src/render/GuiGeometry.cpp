#include "render/GuiGeometry.h"

#include <algorithm>
#include <cmath>

namespace isle {

namespace {
void Box(float x0, float y0, float x1, float y1, std::vector<Vec2>& out) {
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}
}  // namespace

void ImageTriangles(const Image& image, const Rect& r, std::vector<Vec2>& out) {
    if (image.type == Image::Type::Simple && image.outline == Image::Outline::Ellipse) {
        // Enough segments that a thumb-sized disc reads round.
        constexpr int kSegments = 40;
        const Vec2 c = r.center();
        const Vec2 radius{r.width * 0.5f, r.height * 0.5f};
        for (int i = 0; i < kSegments; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / kSegments;
            const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
            out.insert(out.end(), {c, c + radius * Vec2{std::cos(a0), std::sin(a0)}, c + radius * Vec2{std::cos(a1), std::sin(a1)}});
        }
        return;
    }
    if (image.type == Image::Type::Simple) {
        Box(r.xMin(), r.yMin(), r.xMax(), r.yMax(), out);
        return;
    }
    const float fill = image.ClampedFill();
    if (fill <= 0) return;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal: {
            float w = r.width * fill;
            float x0 = image.fillOrigin == Image::Right ? r.xMax() - w : r.xMin();
            Box(x0, r.yMin(), x0 + w, r.yMax(), out);
            return;
        }
        case Image::FillMethod::Vertical: {
            float h = r.height * fill;
            float y0 = image.fillOrigin == Image::Top ? r.yMax() - h : r.yMin();
            Box(r.xMin(), y0, r.xMax(), y0 + h, out);
            return;
        }
        case Image::FillMethod::Radial360: break;
    }
    // A fan from the centre out to the rectangle's edge, starting from the origin side. The sweep is
    // cut at the corners so the edges stay straight.
    static constexpr float kStartDegrees[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kStartDegrees[std::clamp(image.fillOrigin, 0, 3)];
    const float sweep = (image.fillClockwise ? -360.f : 360.f) * fill;
    const Vec2 c = r.center();
    const float hw = std::max(r.width * 0.5f, 1e-6f), hh = std::max(r.height * 0.5f, 1e-6f);
    auto edge = [&](float degrees) {
        float a = degrees * kDeg2Rad;
        Vec2 d{std::cos(a), std::sin(a)};
        float k = std::max(std::abs(d.x) / hw, std::abs(d.y) / hh);
        return c + d / k;
    };
    // Corner angles of this rectangle, measured like the sweep.
    const float ca = std::atan2(hh, hw) * kRad2Deg;
    const float corners[4] = {ca, 180 - ca, 180 + ca, 360 - ca};
    float at = start;
    const float end = start + sweep;
    const float dir = sweep < 0 ? -1.f : 1.f;
    Vec2 prev = edge(at);
    while ((end - at) * dir > 1e-4f) {
        // The next corner along the sweep, or the end.
        float next = end;
        for (float k = -720; k <= 720; k += 360)
            for (float corner : corners) {
                float cand = corner + k;
                if ((cand - at) * dir > 1e-4f && (next - cand) * dir > 0) next = cand;
            }
        Vec2 p = edge(next);
        out.insert(out.end(), {c, prev, p});
        prev = p;
        at = next;
    }
}

}  // namespace isle
