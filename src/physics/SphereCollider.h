/*
 * Describes a sphere in local space; its bounds are built from twice the absolute radius, so 0.5
 * and -0.5 both give 1 per axis.
 */
#pragma once

#include "physics/Collider.h"

namespace isle {

class SphereCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    Bounds LocalBounds() const override { return Bounds(center, Vec3(2.f * std::abs(radius))); }
    btCollisionShape* MakeShape(const Vec3& scale) const override;
    ShapeKey Key() const override { return {center, {}, radius, 0, 0}; }
    Vec3 LocalCenter() const override { return center; }
};

}  // namespace isle
