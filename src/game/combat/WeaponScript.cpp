#include "game/combat/WeaponScript.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "framework/FeedbackPlayer.h"
#include "game/combat/ProjectileArc.h"
#include "game/combat/ProjectileMath.h"
#include "game/combat/ThrowController.h"
#include "game/combat/WeaponTrigger.h"
#include "game/core/ObjectPooler.h"
#include "game/enemies/RagdollScript.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/RigidBody.h"

namespace isle {

namespace {
constexpr float kPlayerNoContactTime = 0.15f;
constexpr float kReturnAfterStick = 2;
constexpr float kReturnAfterBounce = 3;
}  // namespace

void WeaponScript::Awake() {
    minVelocityStart = minVelocity;
    thisTrans = transform();
    if (model) {
        modelRestPos = model->LocalPosition();
        modelRestEuler = model->LocalEulerAngles();
    }
    localRgb = GetComponent<RigidBody>();
}

// Every time the pool hands the weapon out it arrives held: kinematic until launched.
void WeaponScript::OnEnable() {
    if (localRgb) localRgb->SetKinematic(true);
}

void WeaponScript::Update() {
    if (stopIt) return;
    if (!activated || glm::length(lastFrameVelocity) <= 0) {
        if (transform()->Parent()) transform()->SetLocalPosition(Vector3::zero);
    }
    // A recall hides the model; its trail goes with it.
    if (trail) trail->SetActive(activated && (!model || model->gameObject()->activeSelf()));
    lastFrameVelocity = localRgb ? localRgb->Velocity() : Vector3::zero;
}

void WeaponScript::ShootMe() {
    if (!localRgb) return;
    stopIt = false;
    activated = true;
    localRgb->SetUseGravity(true);
    localRgb->SetKinematic(false);
    const Vec3 up = startPoint ? startPoint->Up() : transform()->Up();
    localRgb->SetVelocity(up * currentSpeed);
    collisionSwitch_ = StartRoutine(EnableCollisionsAfter(kPlayerNoContactTime));
}

// Collisions stay off for a moment so the throw clears the thrower's own body.
Routine WeaponScript::EnableCollisionsAfter(float seconds) {
    co_await Wait(seconds);
    collisionSwitch_ = 0;
    if (localRgb) localRgb->SetDetectCollisions(true);
}

void WeaponScript::SetForce(Vec3 dir, float angle) {
    if (!localRgb) return;
    if (angle == 0) angle = firingAngle;
    const float factor = std::max(glm::length(lastFrameVelocity), minVelocity);
    stopIt = false;
    activated = true;
    localRgb->SetUseGravity(true);
    localRgb->SetKinematic(false);
    const Vec3 local = Vec3{dir.x, angle, dir.z} * factor;
    localRgb->AddForce(transform()->TransformDirection(local), ForceMode::Force);
    localRgb->SetDetectCollisions(true);
    minVelocity = minVelocityStart;
}

void WeaponScript::CancelCollisionSwitch() {
    if (collisionSwitch_) StopRoutine(collisionSwitch_);
    collisionSwitch_ = 0;
}

void WeaponScript::ResetModel() {
    if (!model) return;
    model->gameObject()->SetActive(true);
    model->SetLocalEulerAngles(modelRestEuler);
    model->SetLocalPosition(modelRestPos);
}

void WeaponScript::OnCollisionEnter(const Collision& collision) {
    if (throwCtrl && throwCtrl->IsPlayer() && HitShieldFeedBack) HitShieldFeedBack->PlayFeedbacks();
    Collider* other = collision.collider;
    // Once stuck, a weapon stays where it went in: later touches (a second weapon striking it, the
    // fallen body's other bones) would hop it around or make it the child of what stuck in it.
    if (!other || stopIt) return;
    Transform* struck = other->transform();
    Transform* root = struck->Root();
    if (root->gameObject()->CompareTag("Enemy") || root->gameObject()->CompareTag("Player")) {
        transform()->SetParent(struck, true);
        activated = false;
        stopIt = true;
        if (localRgb) {
            localRgb->SetUseGravity(false);
            localRgb->SetKinematic(true);
        }
        if (auto* ragdoll = root->gameObject()->GetComponent<RagdollScript>()) {
            Transform* striker = throwCtrl ? throwCtrl->transform() : nullptr;
            // The weapon's hit zone keeps its score: a shin or a hand met by the handle fells the
            // enemy and scores like a strike of the zone itself.
            if (auto* hit = GetComponentInChildren<WeaponTrigger>()) {
                hit->Strike(*ragdoll, struck, striker);
            } else {
                ragdoll->shooter = striker;
                ragdoll->ShootMe(struck);
            }
        }
        if (destroyMe && gameObject()->activeInHierarchy()) StartRoutine(ReturnAfter(kReturnAfterStick));
    } else if (destroyMe) {
        StartRoutine(ReturnAfter(kReturnAfterBounce));
    }
}

Routine WeaponScript::ReturnAfter(float seconds) {
    co_await Wait(seconds);
    stopIt = false;
    activated = false;
    if (localRgb) {
        localRgb->SetUseGravity(false);
        localRgb->SetKinematic(true);
    }
    if (auto* pool = ObjectPooler::SharedInstance.Get()) pool->ReturnToPool(gameObject());
    else gameObject()->SetActive(false);
}

// --- aiming ---

void WeaponScript::SetTargetWithAngle(Vec3 point, float angle) {
    currentAngle = angle;
    const Vec3 from = startPoint ? startPoint->Position() : transform()->Position();
    const Vec3 offset = point - from;
    const Vec3 planar = offset - glm::dot(offset, Vector3::up) * Vector3::up;
    const float distance = glm::length(planar);
    const float g = glm::length(Physics::Gravity());
    const float speed = ProjectileMath::LaunchSpeed(distance, -offset.y, g, angle * kDeg2Rad);
    // Out of reach at this angle (or straight overhead): keep the last speed that landed, and say so
    // with the arc's colour.
    const bool valid = std::isfinite(speed) && distance > 1e-4f;
    if (valid) {
        currentSpeed = speed;
        hasValidSpeed = true;
    }
    if (projectileArc) {
        if (valid || hasValidSpeed)
            projectileArc->UpdateArc(currentSpeed, distance, g, currentAngle * kDeg2Rad, planar, valid);
        else
            projectileArc->UpdateArc(0, 0, g, currentAngle * kDeg2Rad, planar, false);
    }
    SetTurret(planar, currentAngle);
}

void WeaponScript::SetTurret(Vec3 planarDirection, float turretAngle) {
    // Straight above or below: no direction to face, keep the thrower's.
    if (throwCtrl && glm::length(planarDirection) > 1e-4f)
        throwCtrl->transform()->SetRotation(math::LookRotation(planarDirection, Vector3::up));
    if (startPoint) startPoint->SetLocalRotation(math::Euler(0, 90, turretAngle));
}

}  // namespace isle
