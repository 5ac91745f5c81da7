#include "engine/TrailRenderer.h"

#include <algorithm>

#include "engine/RenderScene.h"
#include "engine/Transform.h"

namespace isle {

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    world().GetSystem<RenderScene>().Add(this);
}

void TrailRenderer::OnDisable() {
    if (auto* s = world().FindSystem<RenderScene>()) s->Remove(this);
    // A pooled weapon must not draw a streak from where it was put away.
    points_.clear();
    Renderer::OnDisable();
}

void TrailRenderer::Sample(float now) {
    // Old points go first, whether or not the trail is emitting.
    auto alive = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.time < time; });
    points_.erase(points_.begin(), alive);
    if (!emitting) return;
    const Vec3 pos = transform()->Position();
    if (!points_.empty() && glm::distance(points_.back().position, pos) < minVertexDistance) return;
    points_.push_back({pos, now});
}

Bounds TrailRenderer::WorldBounds() const {
    Bounds b(transform()->Position(), Vec3(0));
    for (const Point& p : points_) b.Encapsulate(p.position);
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

}  // namespace isle
