#pragma once
// An axis-aligned box given by its centre and half-extents, as renderers report their extent.

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace isle {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size

    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    Vec3 size() const { return extents * 2.f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }

    void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }
    void Expand(float amount) { extents += Vec3(amount * 0.5f); }
    // The point of the box nearest to p (p itself when inside).
    Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }
    bool Contains(const Vec3& p) const {
        Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& b) const {
        Vec3 d = glm::abs(b.center - center);
        Vec3 e = extents + b.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    // The box that holds this one after `m` (rotation, scale, translation) is applied.
    Bounds Transformed(const Mat4& m) const {
        Vec3 c = Vec3(m * Vec4(center, 1));
        Vec3 e{0, 0, 0};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
        Bounds out;
        out.center = c;
        out.extents = e;
        return out;
    }
};

}  // namespace isle
