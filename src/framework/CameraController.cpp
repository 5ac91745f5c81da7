/*
 * Eases its object towards a followed character and turns it towards a separate look-at target.
 * OnEvent changes stored state only; the movement waits for LateUpdate, which needs both
 * FollowsPlayer and a target. The offset is taken once, by whichever of OnEvent, SnapToTarget or
 * LateUpdate first needs it while a target is set.
 */
#include "framework/CameraController.h"

#include <cmath>

#include "engine/Time.h"
#include "framework/CameraRig.h"

namespace isle {

void CameraController::OnEvent(const CameraFollowEvent& e) {
    switch (e.EventType) {
        case CameraFollowEventTypes::SetTargetCharacter:
            TargetCharacter = e.TargetCharacter;
            break;
        case CameraFollowEventTypes::SetLookAtTarget:
            LookAtTarget = e.TargetCharacter ? e.TargetCharacter->CameraTargetOrSelf() : nullptr;
            break;
        case CameraFollowEventTypes::StartFollowing:
            FollowsPlayer = true;
            if (!offsetTaken_) TakeOffset();
            break;
        case CameraFollowEventTypes::StopFollowing:
            FollowsPlayer = false;
            break;
    }
}

void CameraController::TakeOffset() {
    // Leaves offsetTaken_ false, so StartFollowing may arrive before SetTargetCharacter:
    // LateUpdate tries again once there is a target.
    if (!TargetCharacter) return;
    if (OffsetFromPlacement) FollowOffset = transform()->Position() - TargetCharacter->CameraTargetOrSelf()->Position();
    offsetTaken_ = true;
}

Vec3 CameraController::DesiredPosition() const {
    if (!TargetCharacter) return transform()->Position();
    return TargetCharacter->CameraTargetOrSelf()->Position() + FollowOffset;
}

void CameraController::SnapToTarget() {
    if (!TargetCharacter) return;
    if (!offsetTaken_) TakeOffset();
    transform()->SetPosition(DesiredPosition());
    if (LookAtTarget) transform()->SetRotation(math::LookRotation(LookAtTarget->Position() - transform()->Position()));
}

void CameraController::LateUpdate() {
    if (!FollowsPlayer || !TargetCharacter) return;
    if (!offsetTaken_) TakeOffset();
    const float dt = Time::DeltaTime();
    Transform* t = transform();
    // The exponential makes the pace independent of the frame rate: at speed 5, one 0.1 s frame
    // closes about 39% of the gap to a still target, and so do two 0.05 s frames.
    const float move = FollowSpeed > 0 ? 1.f - std::exp(-FollowSpeed * dt) : 1.f;
    t->SetPosition(math::Lerp(t->Position(), DesiredPosition(), move));
    if (LookAtTarget) {
        const Vec3 towards = LookAtTarget->Position() - t->Position();
        // Closer than 0.0001 units there is no usable direction, so the rotation stays.
        if (glm::dot(towards, towards) > 1e-8f) {
            const float turn = LookAtSpeed > 0 ? 1.f - std::exp(-LookAtSpeed * dt) : 1.f;
            t->SetRotation(math::Slerp(t->Rotation(), math::LookRotation(towards), turn));
        }
    }
    // The rig moved after the animation step placed the camera; place it again before drawing.
    if (auto* rigs = world().FindSystem<CameraRigs>()) rigs->UpdateMainCamera();
}

}  // namespace isle
