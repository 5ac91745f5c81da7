#pragma once
// Ballistics of a throw at a fixed elevation, in the plane of the throw: x along the ground, y up.

#include <vector>

#include "engine/Math.h"

namespace isle {

class ProjectileMath {
public:
    // Launch speed at elevation `angle` (radians) that passes the point `distance` away and
    // `yOffset` below the launch point. Not finite when no speed reaches it at that angle.
    static float LaunchSpeed(float distance, float yOffset, float gravity, float angle);

    // iterations + 1 points of the path from the launch point to `distance`; none for a negative count.
    static std::vector<Vec2> ProjectileArcPoints(int iterations, float speed, float distance, float gravity,
                                                 float angle);
    // The same into the caller's buffer, so the aiming redraws the arc every frame without allocating.
    static void ProjectileArcPoints(std::vector<Vec2>& out, int iterations, float speed, float distance,
                                    float gravity, float angle);
};

}  // namespace isle
