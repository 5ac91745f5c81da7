#pragma once
// The weapon's hit zone: by the tag of what it touches, a point for its thrower, a ragdoll knocked
// down, a recall of the thrower's weapon, an effect, the castle camera, or a coin for the player.
// Scoring hits fill the player's fever gauge. A strike of the weapon that takes an enemy's life
// scores too, whichever part of the weapon struck: an enemy felled by a throw is always its point.

#include "engine/GameObject.h"

namespace isle {

class FeedbackPlayer;
class RagdollScript;
class ThrowController;

class WeaponTrigger : public Component {
public:
    WeaponTrigger() { receivesFrameHooks_ = false; }

    Ref<ThrowController> throwCtrl;
    int FeverUpdHitNum = 5;
    Ref<FeedbackPlayer> HitShieldFeedBack;
    int numOfHits = 0;

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;

    // The ragdoll that owns a struck bone: the first one under the bone's root whose hierarchy holds it.
    static RagdollScript* RagdollAbove(Transform* struck);

    // A strike at `bone` of `target` by this weapon (its hit zone or its body): the strike lands, and
    // one that takes a life of a character tagged "Enemy" scores one for the thrower and counts as a
    // scoring hit. Returns whether it took a life. A character's lives go one strike at a time, so
    // the zone and the body meeting it together score once.
    bool Strike(RagdollScript& target, Transform* bone, Transform* striker);

private:
    // A character that carries its own collider tagged "Enemy" scores by that touch; a strike of the
    // same weapon that fells it then scores nothing more, and neither does its touch after the strike.
    // Compared, never followed (a weak reference would cost an allocation at a first hit).
    const GameObject* touchedEnemy_ = nullptr;
    const GameObject* struckEnemy_ = nullptr;

    ThrowController* Thrower();
    void Score(int points);
    void CountHit();
    void KnockDown(Collider* other);
    void PlayEffect(Collider* other);
};

}  // namespace isle
