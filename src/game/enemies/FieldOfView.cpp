/*
 * Rebuilds visibleTargets from a sphere query on a repeating routine, keeping targets near enough
 * to the forward direction. OnEnable restarts the routine, and Start begins one only if none is
 * held, so the two do not run side by side.
 */
#include "game/enemies/FieldOfView.h"

#include <array>
#include <cmath>

#include "physics/Physics.h"

namespace isle {

namespace {
constexpr int kMaxSeen = 64;
}

void FieldOfView::Start() {
    if (search_ == 0) search_ = StartRoutine(FindTargetsWithDelay(0.3f));
}

void FieldOfView::OnEnable() {
    visibleTargets.reserve(kMaxSeen);
    // The search stops with the object; a new enabling starts it again.
    StopRoutine(search_);
    search_ = StartRoutine(FindTargetsWithDelay(0.3f));
}

Routine FieldOfView::FindTargetsWithDelay(float delay) {
    while (true) {
        co_await Wait(delay);
        if (enabled()) FindVisibleTargets();
    }
}

void FieldOfView::FindVisibleTargets() {
    visibleTargets.clear();
    std::array<Collider*, kMaxSeen> found{};
    const Vec3 here = transform()->Position();
    const int n = Physics::OverlapSphereNonAlloc(here, viewRadius, found.data(), kMaxSeen, targetMask);
    const Vec3 forward = transform()->Forward();
    for (int i = 0; i < n; ++i) {
        Transform* target = found[i]->transform();
        Vec3 to = target->Position() - here;
        float len = glm::length(to);
        // A target at this very spot has no direction, and dividing by a zero length would give
        // NaN.
        if (len < 1e-5f) continue;
        // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp.
        float angle = glm::degrees(std::acos(std::clamp(glm::dot(forward, to / len), -1.f, 1.f)));
        if (angle <= viewAngle) visibleTargets.emplace_back(target);
    }
}

// Angles run from +Z towards +X: with a yaw of 30, a local 60 becomes 90 and gives about (1, 0,
// 0).
Vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += transform()->EulerAngles().y;
    float a = glm::radians(angleInDegrees);
    return {std::sin(a), 0, std::cos(a)};
}

}  // namespace isle
