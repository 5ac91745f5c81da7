/*
 * Solves and samples throws without drag at a fixed launch angle. LaunchSpeed and the arc points
 * work in a vertical plane with the angle in radians, while LaunchVelocity takes degrees and two
 * points in space.
 */
#include "game/combat/ProjectileMath.h"

#include <cmath>

namespace isle {

float ProjectileMath::LaunchSpeed(float distance, float yOffset, float gravity, float angle) {
    // v² = g·d² / (2·cos²θ·(d·tanθ + y))
    const float cosA = std::cos(angle);
    // The formula above with one cosine multiplied into the root. A positive yOffset means
    // launching above the target. Distance 10, offset 0, gravity 10 and 45° give a speed of 10.
    return distance * std::sqrt(gravity) * std::sqrt(1.f / cosA) /
           std::sqrt(2.f * distance * std::sin(angle) + 2.f * yOffset * cosA);
}

std::vector<Vec2> ProjectileMath::ProjectileArcPoints(int iterations, float speed, float distance, float gravity,
                                                      float angle) {
    std::vector<Vec2> out;
    ProjectileArcPoints(out, iterations, speed, distance, gravity, angle);
    return out;
}

// Refills the caller's vector, so its capacity is reused between calls.
void ProjectileMath::ProjectileArcPoints(std::vector<Vec2>& out, int iterations, float speed, float distance,
                                         float gravity, float angle) {
    out.clear();
    if (iterations < 0) return;
    const float vx = speed * std::cos(angle);
    const float vy = speed * std::sin(angle);
    for (int i = 0; i <= iterations; ++i) {
        // Steps are even in distance, not time: 20 iterations over 10 units give 21 points, 0.5
        // apart.
        const float x = iterations == 0 ? 0.f : distance * static_cast<float>(i) / static_cast<float>(iterations);
        const float t = x / vx;
        out.emplace_back(x, vy * t - 0.5f * gravity * t * t);
    }
}

std::optional<Vec3> ProjectileMath::LaunchVelocity(const Vec3& from, const Vec3& to, float angleDegrees,
                                                   float gravity) {
    const Vec3 v = to - from;
    const float d = std::sqrt(v.x * v.x + v.z * v.z);
    const float a = angleDegrees * kDeg2Rad;
    // Written as negated comparisons so that NaN is refused too; a zero d would also divide by
    // zero below.
    if (!(d > 0) || !(gravity > 0) || !(angleDegrees > 0 && angleDegrees < 90)) return std::nullopt;
    // How far the straight line at the launch angle passes over the destination; gravity has to
    // bring the body down by exactly that much.
    const float drop = d * std::tan(a) - v.y;
    if (!(drop > 0)) return std::nullopt;
    // With d = 10, 45° and gravity 10, a level target has a drop of 10 and needs speed 10; one 4
    // higher has a drop of 6 and needs about 12.9.
    const float speed = d / std::cos(a) * std::sqrt(gravity / (2.f * drop));
    const Vec3 ahead(v.x / d, 0, v.z / d);
    return (ahead * std::cos(a) + Vec3(0, std::sin(a), 0)) * speed;
}

}  // namespace isle
