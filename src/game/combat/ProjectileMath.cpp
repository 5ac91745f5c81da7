#include "game/combat/ProjectileMath.h"

#include <cmath>

namespace isle {

float ProjectileMath::LaunchSpeed(float distance, float yOffset, float gravity, float angle) {
    // v² = g·d² / (2·cos²θ·(d·tanθ + y))
    const float cosA = std::cos(angle);
    return distance * std::sqrt(gravity) * std::sqrt(1.f / cosA) /
           std::sqrt(2.f * distance * std::sin(angle) + 2.f * yOffset * cosA);
}

std::vector<Vec2> ProjectileMath::ProjectileArcPoints(int iterations, float speed, float distance, float gravity,
                                                      float angle) {
    std::vector<Vec2> out;
    ProjectileArcPoints(out, iterations, speed, distance, gravity, angle);
    return out;
}

void ProjectileMath::ProjectileArcPoints(std::vector<Vec2>& out, int iterations, float speed, float distance,
                                         float gravity, float angle) {
    out.clear();
    if (iterations < 0) return;
    const float vx = speed * std::cos(angle);
    const float vy = speed * std::sin(angle);
    for (int i = 0; i <= iterations; ++i) {
        const float x = iterations == 0 ? 0.f : distance * static_cast<float>(i) / static_cast<float>(iterations);
        const float t = x / vx;
        out.emplace_back(x, vy * t - 0.5f * gravity * t * t);
    }
}

}  // namespace isle
