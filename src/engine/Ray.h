#pragma once
// A half line in the world: where it starts and the way it points (kept unit length).

#include "engine/Math.h"

namespace isle {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(math::Normalized(d)) {}

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace isle
