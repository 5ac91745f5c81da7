/*
 * A box held by its centre and full edge lengths; a negative size counts as its absolute value in
 * `LocalBounds()`.
 */
#pragma once

#include "physics/Collider.h"

namespace isle {

class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    Bounds LocalBounds() const override { return Bounds(center, glm::abs(size)); }
    btCollisionShape* MakeShape(const Vec3& scale) const override;
    ShapeKey Key() const override { return {center, size, 0, 0, 0}; }
    Vec3 LocalCenter() const override { return center; }
};

}  // namespace isle
