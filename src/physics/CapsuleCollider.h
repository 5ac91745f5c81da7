#pragma once

#include "physics/Collider.h"

namespace isle {

// A cylinder with round ends; `height` is end to end, caps included.
class CapsuleCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // the long axis: 0 = x, 1 = y, 2 = z

    Bounds LocalBounds() const override;
    btCollisionShape* MakeShape(const Vec3& scale) const override;
    ShapeKey Key() const override { return {center, {}, radius, direction, static_cast<uint64_t>(height * 1e4f)}; }
    Vec3 LocalCenter() const override { return center; }
};

}  // namespace isle
