#include "game/combat/ProjectileArc.h"

#include <algorithm>
#include <cmath>

#include "engine/LineRenderer.h"
#include "game/combat/ProjectileMath.h"

namespace isle {

void ProjectileArc::Awake() {
    line_ = GetComponent<LineRenderer>();
    if (line_ && line_->sharedMaterial()) initialColor = line_->sharedMaterial()->color;
    MakeRoom();
}

// The arc may first show late in a level (the thrower's arc switched on for a boss): its room and
// the line's own colour are made with it, not in the middle of play.
void ProjectileArc::OnAttach() { MakeRoom(); }

void ProjectileArc::MakeRoom() {
    points_.reserve(static_cast<size_t>(std::max(iterations, 0)) + 1);
    auto* line = GetComponent<LineRenderer>();
    if (!line) return;
    const int had = line->positionCount();
    line->SetPositionCount(std::max(iterations, 0) + 1);
    line->SetPositionCount(had);
    if (line->sharedMaterial()) line->material();
}

void ProjectileArc::UpdateArc(float speed, float distance, float gravity, float angle, Vec3 direction, bool valid) {
    // A throw with no speed has no path: only the launch point is drawn.
    if (speed > 0 && std::isfinite(speed))
        ProjectileMath::ProjectileArcPoints(points_, iterations, speed, distance, gravity, angle);
    else
        points_.assign(1, Vec2{0, 0});
    if (line_) {
        line_->SetPositionCount(static_cast<int>(points_.size()));
        for (size_t i = 0; i < points_.size(); ++i)
            line_->SetPosition(static_cast<int>(i), {0, points_[i].y, points_[i].x});
        if (line_->sharedMaterial()) line_->material()->color = valid ? initialColor : errorColor;
    }
    if (glm::length(direction) > 1e-4f) transform()->SetRotation(math::LookRotation(direction, Vector3::up));
    lastValid_ = valid;
}

}  // namespace isle
