#pragma once
// Ballistics of a throw at a fixed elevation, in the plane of the throw: x along the ground, y up.

#include <optional>
#include <vector>

#include "engine/Math.h"

namespace isle {

class ProjectileMath {
public:
    // Launch speed at elevation `angle` (radians) that passes the point `distance` away and
    // `yOffset` below the launch point. Not finite when no speed reaches it at that angle.
    static float LaunchSpeed(float distance, float yOffset, float gravity, float angle);

    // Velocity that leaves `from` at elevation `angleDegrees` and comes down on `to`, in world axes
    // (y up); none when no speed reaches `to` at that angle (it lies on or above the line of the
    // launch) or `to` is straight above or below.
    static std::optional<Vec3> LaunchVelocity(const Vec3& from, const Vec3& to, float angleDegrees,
                                              float gravity);

    // iterations + 1 points of the path from the launch point to `distance`; none for a negative count.
    static std::vector<Vec2> ProjectileArcPoints(int iterations, float speed, float distance, float gravity,
                                                 float angle);
    // The same into the caller's buffer, so the aiming redraws the arc every frame without allocating.
    static void ProjectileArcPoints(std::vector<Vec2>& out, int iterations, float speed, float distance,
                                    float gravity, float angle);
};

}  // namespace isle
