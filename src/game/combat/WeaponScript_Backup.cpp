/*
 * Runs a thrown weapon's flight and its hits in one component. Each Update saves the body's
 * velocity, which the ground bounce later reflects, and spins the model while activated. Trigger
 * contacts are sorted by tag into points, effects, knock-downs, recalls or a camera event; solid
 * contacts matter only on the ground. Points and recalls need a thrower and are skipped without
 * one.
 */
#include "game/combat/WeaponScript_Backup.h"

#include <algorithm>
#include <cstdio>

#include "engine/Console.h"
#include "engine/Time.h"
#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"
#include "game/combat/ThrowController.h"
#include "game/combat/WeaponTrigger.h"
#include "game/enemies/RagdollScript.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/RigidBody.h"

namespace isle {

void WeaponScript_Backup::Awake() {
    // A thrower already assigned is kept; otherwise one is found only if it sits on the weapon's
    // root object at this moment.
    if (!throwCtrl) throwCtrl = transform()->Root()->gameObject()->GetComponent<ThrowController>();
    if (model) {
        modelRestPos = model->LocalPosition();
        modelRestEuler = model->LocalEulerAngles();
    }
}

ThrowController* WeaponScript_Backup::Thrower() const { return throwCtrl.Get(); }

void WeaponScript_Backup::Update() {
    if (activated) {
        if (model) model->SetLocalEulerAngles(model->LocalEulerAngles() + Vec3{0, 1, 0} * rotationSpeed * Time::DeltaTime());
    } else {
        // The hit count belongs to one flight, so it clears while the weapon is inactive.
        numOfHits = 0;
    }
    if (trail) trail->SetActive(activated);
    auto* rb = GetComponent<RigidBody>();
    // Saved ahead of contact, since the body's own velocity may already have changed when the
    // collision is reported.
    lastFrameVelocity = rb ? rb->Velocity() : Vector3::zero;
}

void WeaponScript_Backup::Score(int points) {
    ThrowController* thrower = Thrower();
    if (!thrower) return;
    // The player's points travel as events: 3 picks the three-point event, anything else the
    // single one.
    if (thrower->IsPlayer()) GameEvent::Trigger(points == 3 ? events::ThreePointUser : events::PointUser);
    else thrower->IncreaseAIScore(points);
    ++numOfHits;
    // From the second scoring hit of a flight on, every hit is a fever step.
    if (thrower->IsPlayer() && !thrower->feverWeaponIsready && numOfHits >= 2) GameEvent::Trigger(events::FEVERUPDATE);
}

void WeaponScript_Backup::PlayEffect(Collider* other) {
    // A trigger touch carries no contact point, so the nearest point on the collider's bounds is
    // used.
    if (HitShieldFeedBack) HitShieldFeedBack->PlayFeedbacks(other->ClosestPointOnBounds(transform()->Position()), 1);
}

void WeaponScript_Backup::OnTriggerEnter(Collider* other) {
    if (!other) return;
    ThrowController* thrower = Thrower();
    const bool feverArmed = thrower && thrower->feverWeaponIsready;
    const GameObject& hit = *other->gameObject();
    if (hit.CompareTag("Enemy")) {
        Score(1);
    } else if (hit.CompareTag("Bomb")) {
        Score(3);
    } else if (hit.CompareTag("Shield")) {
        PlayEffect(other);
        if (thrower && !feverArmed) thrower->WeaponStartPull(true);
    } else if (hit.CompareTag("Obstacle")) {
        PlayEffect(other);
        if (thrower && !feverArmed) thrower->WeaponStartPull(true);
    } else if (hit.CompareTag("Ground")) {
        PlayEffect(other);
    } else if (hit.CompareTag("RagDoll")) {
        PlayEffect(other);
        RagdollScript* target = WeaponTrigger::RagdollAbove(other->transform());
        if (!target) {
            Debug::Log("NO RAGDOLL");
            return;
        }
        target->shooter = transform();
        target->ShootMe(other->transform());
        // Read afresh instead of using feverArmed, so a change during the knock-down counts.
        if (thrower && !thrower->feverWeaponIsready) thrower->WeaponStartPull(true);
    } else if (hit.CompareTag("LevelBounds")) {
        GameEvent::Trigger(events::CASTLECAM);
    }
}

void WeaponScript_Backup::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Ground") || collision.contactCount == 0) return;
    auto* rb = GetComponent<RigidBody>();
    if (!rb) return;
    const float speed = glm::length(lastFrameVelocity);
    const Vec3 direction = math::Reflect(math::Normalized(lastFrameVelocity), collision.contacts[0].normal);
    // Speed is kept but never drops below minVelocity: (3, -4, 0) on flat ground leaves as (3, 4,
    // 0), while a speed of 0.4 with a minimum of 1 leaves at 1.
    rb->SetVelocity(direction * std::max(speed, minVelocity));
    if (!Debug::DebugWanted()) return;
    char text[96];
    std::snprintf(text, sizeof text, "Out Direction: (%.2f, %.2f, %.2f)", direction.x, direction.y, direction.z);
    Debug::LogDebug(text);
}

}  // namespace isle
