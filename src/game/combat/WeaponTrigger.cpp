#include "game/combat/WeaponTrigger.h"

#include <vector>

#include "engine/Console.h"
#include "framework/Coin.h"
#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"
#include "game/combat/ThrowController.h"
#include "game/combat/WeaponScript.h"
#include "game/enemies/RagdollScript.h"
#include "physics/Collider.h"

namespace isle {

namespace {
// The ragdolls under a struck object, reused: contacts come one at a time on the main thread.
std::vector<RagdollScript*>& FoundRagdolls() {
    static std::vector<RagdollScript*> found;
    return found;
}
}  // namespace

void WeaponTrigger::Awake() {
    FoundRagdolls().reserve(64);  // room taken with the weapon, not at its first knock-down
    if (!throwCtrl) throwCtrl = transform()->Root()->gameObject()->GetComponent<ThrowController>();
}

// The thrower that last held this weapon: pooled weapons change hands between throwers, and their
// points belong to whoever threw them.
ThrowController* WeaponTrigger::Thrower() {
    if (auto* ws = GetComponentInParent<WeaponScript>(); ws && ws->throwCtrl) throwCtrl = ws->throwCtrl;
    return throwCtrl.Get();
}

void WeaponTrigger::OnTriggerEnter(Collider* other) {
    if (!other) return;
    ThrowController* thrower = Thrower();
    const bool feverArmed = thrower && thrower->feverWeaponIsready;
    const GameObject& hit = *other->gameObject();

    if (hit.CompareTag("Enemy")) {
        GameObject* enemy = other->transform()->Root()->gameObject();
        if (struckEnemy_ == enemy) {
            struckEnemy_ = nullptr;  // the strike that felled it already scored
        } else {
            touchedEnemy_ = enemy;
            Score(1);
            CountHit();
        }
    } else if (hit.CompareTag("Bomb")) {
        Score(3);
        CountHit();
    } else if (hit.CompareTag("Shield")) {
        PlayEffect(other);
        if (thrower && !feverArmed) thrower->WeaponStartPull(true);
    } else if (hit.CompareTag("Obstacle")) {
        PlayEffect(other);
        if (thrower) thrower->WeaponStartPull(false);
    } else if (hit.CompareTag("Ground")) {
        PlayEffect(other);
    } else if (hit.CompareTag("RagDoll")) {
        PlayEffect(other);
        KnockDown(other);
    } else if (hit.CompareTag("LevelBounds")) {
        GameEvent::Trigger(events::CASTLECAM);
    } else if (hit.CompareTag("INCASTLE")) {
        if (thrower) thrower->WeaponStartPull(true);
    } else if (hit.CompareTag("Coin")) {
        // The player's throw takes the coin for the player; the opponents' throws pass through.
        Coin* coin = hit.GetComponent<Coin>();
        if (coin && thrower && thrower->IsPlayer()) coin->PickUp(thrower->gameObject());
    }
}

void WeaponTrigger::PlayEffect(Collider* other) {
    if (HitShieldFeedBack) HitShieldFeedBack->PlayFeedbacks(other->ClosestPointOnBounds(transform()->Position()), 1);
}

void WeaponTrigger::Score(int points) {
    ThrowController* thrower = throwCtrl.Get();
    if (!thrower) return;
    if (thrower->IsPlayer()) GameEvent::Trigger(events::PointUser);
    else thrower->IncreaseAIScore(points);
}

void WeaponTrigger::CountHit() {
    ++numOfHits;
    ThrowController* thrower = throwCtrl.Get();
    if (!thrower || thrower->feverWeaponIsready || !thrower->IsPlayer()) return;
    if (numOfHits > FeverUpdHitNum) {
        GameEvent::Trigger(events::FEVERUPDATE);
        numOfHits = 0;
    }
}

RagdollScript* WeaponTrigger::RagdollAbove(Transform* struck) {
    std::vector<RagdollScript*>& found = FoundRagdolls();
    found.clear();
    struck->Root()->gameObject()->GetComponentsInChildren<RagdollScript>(found, false);
    RagdollScript* target = nullptr;
    for (RagdollScript* r : found) {
        if (struck->IsChildOf(r->transform())) {
            target = r;
            break;
        }
    }
    found.clear();
    return target;
}

void WeaponTrigger::KnockDown(Collider* other) {
    Transform* struck = other->transform();
    RagdollScript* target = RagdollAbove(struck);
    if (!target) {
        Debug::Log("NO RAGDOLL");
        return;
    }
    Strike(*target, struck, transform());
    ThrowController* thrower = throwCtrl.Get();
    if (thrower && !thrower->feverWeaponIsready) thrower->WeaponStartPull(true);
}

bool WeaponTrigger::Strike(RagdollScript& target, Transform* bone, Transform* striker) {
    const int livesBefore = target.Lives;
    target.shooter = striker;
    target.ShootMe(bone);
    const bool tookALife = target.Lives < livesBefore;
    if (tookALife && target.gameObject()->CompareTag("Enemy")) {
        GameObject* enemy = target.transform()->Root()->gameObject();
        if (touchedEnemy_ == enemy) {
            touchedEnemy_ = nullptr;  // its own "Enemy" collider already scored this hit
        } else {
            struckEnemy_ = enemy;
            Thrower();  // the weapon may have changed hands since it last touched anything
            Score(1);
            CountHit();
        }
    }
    return tookALife;
}

}  // namespace isle
