/*
 * Update casts one ray per frame and sorts the result three ways: ground or obstacle shows the
 * model and tweens the beam to the hit, any other object leaves both as they were, and a miss
 * shrinks the beam and hides the model. TweenBeamTo owns the single running tween, and target_
 * remembers where it is heading.
 */
#include "game/enemies/RayCastVision.h"

#include <cmath>

#include "engine/World.h"

namespace isle {

void RayCastVision::Update() {
    Transform* origin = rayPoint ? rayPoint.Get() : transform();
    if (Physics::Raycast(origin->Position(), transform()->Forward(), hit_, rayLength, hitLayerMask)) {
        GameObject* other = hit_.transform ? hit_.transform->gameObject() : nullptr;
        if (!other || !(other->CompareTag("Ground") || other->CompareTag("Obstacle"))) return;
        if (Model && !Model->activeSelf()) Model->SetActive(true);
        // Measured along world z only, and from this object even when the ray starts at rayPoint:
        // own z 2 and hit z 9.5 give 7.5.
        TweenBeamTo(std::abs(transform()->Position().z - hit_.point.z));
        return;
    }
    if (ProjectorTrans && ProjectorTrans->LocalScale().z > 0) TweenBeamTo(0);
    if (Model && Model->activeSelf()) Model->SetActive(false);
}

void RayCastVision::TweenBeamTo(float z) {
    if (!ProjectorTrans) return;
    // Asking for the length it already heads for keeps the running tween; a new one would restart it.
    if (beam_.IsActive() && std::abs(z - target_) < 1e-3f) return;
    beam_.Kill();
    target_ = z;
    beam_ = world().GetSystem<TweenScheduler>().Add(
        this, 0.1f,
        [this](float, float e) {
            if (!ProjectorTrans) return;
            Vec3 s = ProjectorTrans->LocalScale();
            s.z = from_ + (target_ - from_) * e;
            ProjectorTrans->SetLocalScale(s);
        },
        [this] {
            if (ProjectorTrans) from_ = ProjectorTrans->LocalScale().z;
        });
}

}  // namespace isle
