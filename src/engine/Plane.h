#pragma once
// An infinite plane: the points p with dot(normal, p) + distance = 0.

#include "engine/Math.h"
#include "engine/Ray.h"

namespace isle {

struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    // Through a point.
    Plane(const Vec3& inNormal, const Vec3& inPoint)
        : normal(math::Normalized(inNormal)), distance(-glm::dot(normal, inPoint)) {}

    // Distance along the ray to the plane; false when the ray runs parallel to it or points away.
    bool Raycast(const Ray& ray, float& enter) const {
        const float denom = glm::dot(ray.direction, normal);
        if (denom > -1e-6f && denom < 1e-6f) {
            enter = 0;
            return false;
        }
        enter = -(glm::dot(ray.origin, normal) + distance) / denom;
        return enter > 0;
    }
};

}  // namespace isle
