/*
 * Switches a character between animation, with kinematic bones, and a free-falling ragdoll with
 * the animator off. ShootMe filters hits and passes the struck body to Ragdoll, which takes a life
 * and, on the last one, applies the push and reports the fall. Shooter, force and bomb values must
 * be set before ShootMe, since the push happens inside that call.
 */
#include "game/enemies/RagdollScript.h"

#include "engine/Console.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/GameEvent.h"

namespace isle {

void RagdollScript::Awake() {
    InitializeFeedbacks();
    if (!parentRagdoll) Debug::LogError("Please set the parentRagdoll parameter");
    if (!anim) anim = GetComponent<Animator>();
    rbs.clear();
    if (parentRagdoll) {
        std::vector<RigidBody*> found;
        parentRagdoll->gameObject()->GetComponentsInChildren<RigidBody>(found, false);
        rbs.assign(found.begin(), found.end());
    }
}

void RagdollScript::InitializeFeedbacks() {
    if (HitDamageableFeedback) HitDamageableFeedback->Initialization(gameObject());
}

void RagdollScript::Start() { Ragdoll(false, nullptr); }

void RagdollScript::OnEnable() {
    // Down when it was switched off: stand up again.
    if (GotAimed) StartRoutine(ResetRoutine());
}

void RagdollScript::ShootMe(Transform* point) {
    // A character without bones has nothing to knock down.
    if (GotAimed || !point || !parentRagdoll) return;
    if (takesStrike && !takesStrike(*this)) return;
    // One blast can strike several bones; within the grace time they cost one life together
    // instead of one each.
    if (livesGrace > 0 && Time::GameTime() < graceUntil_) return;
    // The struck transform itself must carry a RigidBody; without one the hit costs no life.
    pointRgb = point->gameObject()->GetComponent<RigidBody>();
    if (!pointRgb) return;
    Ragdoll(true, pointRgb.Get());
}

void RagdollScript::Ragdoll(bool state, RigidBody* point) {
    for (auto& rb : rbs)
        if (rb) rb->SetKinematic(!state);
    if (!state) {
        if (anim) anim->SetEnabled(true);
        return;
    }

    // With Lives at 2, the first hit leaves 1 and plays the hit animation; the second leaves 0 and
    // goes on to the fall.
    Lives -= 1;
    if (Lives > 0) {
        if (livesGrace > 0) graceUntil_ = Time::GameTime() + livesGrace;
        if (anim && anim->enabled()) anim->SetTrigger("Hit");
        return;
    }

    if (HitDamageableFeedback) HitDamageableFeedback->PlayFeedbacks(transform()->Position(), 1);
    GotAimed = true;
    if (anim) anim->SetEnabled(false);
    if (destroyOnDead) world().Destroy(gameObject(), 4);
    else if (disableOnDead) StartRoutine(DisableRoutine(5));

    if (point) {
        // Tested before shooter because a bomb sets both, and its push should spread from the
        // blast's centre.
        if (bombExpl) {
            point->AddExplosionForce(bombForce, bombPos, bombRadius, bombUpward, ForceMode::Impulse);
        } else if (shooter) {
            const Vec3 f = shooter->Forward();
            // The shooter's vertical aim is replaced by upForce: forward (0, -0.6, 0.8) with
            // upForce 0.5 gives (0, 0.5, 0.8).
            forceDirection = {f.x, upForce, f.z};
            point->AddForce(forceDirection * force, ForceMode::Impulse);
        } else {
            const Vec3 f = transform()->Forward();
            forceDirection = {f.x, upForce, f.z};
            point->AddForce(f * -1.f * force, ForceMode::Impulse);
        }
    }
    // A listener may knock another character down while this one is reported.
    RagdollScript* outer = falling_;
    falling_ = this;
    GameEvent::Trigger(events::RAGDOLLDOWN, gameObject()->tag);
    falling_ = outer;
}

// The position is taken from each blast, while useThisBombVal keeps the character's own radius,
// lift and force.
void RagdollScript::SetBombParam(Vec3 pos, float radius, float upward, float bForce) {
    bombPos = pos;
    if (useThisBombVal) return;
    bombRadius = radius;
    bombUpward = upward;
    bombForce = bForce;
}

void RagdollScript::ResetRagdoll() {
    if (!parentRagdoll) return;
    StartRoutine(ResetRoutine());
}

Routine RagdollScript::ResetRoutine() {
    co_await NextFrame();
    Ragdoll(false, nullptr);
    GotAimed = false;
    // A character stood up again has one life, so the next hit that counts brings it down.
    Lives = 1;
}

Routine RagdollScript::DisableRoutine(float delay) {
    // Raised before the wait; the destroyOnDead branch does not come through here.
    DeathEvent.Invoke();
    co_await Wait(delay);
    gameObject()->SetActive(false);
}

}  // namespace isle
