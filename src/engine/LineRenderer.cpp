/*
 * Stores a line's points and turns them into world positions and a bounding box. Points are kept
 * exactly as given; useWorldSpace is consulted only when they are read, so flipping it
 * reinterprets the same numbers instead of converting them.
 */
#include "engine/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/Console.h"
#include "engine/Transform.h"

namespace isle {

// A negative count becomes 0 and empties the line; cast directly to size_t, it would ask for an
// enormous one.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0)), Vec3(0)); }

void LineRenderer::ReportBadIndex(int index) const {
    // One flag serves reads and writes alike, so after a bad GetPosition a bad SetPosition on the
    // same object stays silent.
    if (reportedBadIndex_) return;
    reportedBadIndex_ = true;
    Debug::LogWarning("LineRenderer: point " + std::to_string(index) + " is outside its " +
                      std::to_string(positions_.size()) + " points");
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
    if (index < 0 || static_cast<size_t>(index) >= positions_.size()) {
        ReportBadIndex(index);
        return;
    }
    positions_[index] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= positions_.size()) {
        ReportBadIndex(index);
        return Vec3(0);
    }
    return positions_[index];
}

void LineRenderer::SetPositions(std::span<const Vec3> points) { positions_.assign(points.begin(), points.end()); }

void LineRenderer::WorldPositions(std::vector<Vec3>& out) const {
    out.clear();
    if (useWorldSpace) {
        out.assign(positions_.begin(), positions_.end());
        return;
    }
    const Mat4 m = transform()->LocalToWorld();
    for (const Vec3& p : positions_) out.push_back(Vec3(m * Vec4(p, 1)));
}

Bounds LineRenderer::WorldBounds() const {
    if (positions_.empty()) return Renderer::WorldBounds();
    const Mat4 m = transform()->LocalToWorld();
    auto world = [&](const Vec3& p) { return useWorldSpace ? p : Vec3(m * Vec4(p, 1)); };
    // Seeded from a real point, since starting at zero would stretch the box to the origin.
    Vec3 mn = world(positions_[0]), mx = mn;
    for (const Vec3& p : positions_) {
        Vec3 w = world(p);
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    Bounds b = Bounds::FromMinMax(mn, mx);
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

}  // namespace isle
