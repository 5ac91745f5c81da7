#pragma once
// The weapon's hit zone: by the tag of what it touches, a point for its thrower, a ragdoll knocked
// down, a recall of the thrower's weapon, an effect, the castle camera, or a coin for the player.
// Scoring hits fill the player's fever gauge.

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

private:
    ThrowController* Thrower();
    void Score(int points);
    void CountHit();
    void KnockDown(Collider* other);
    void PlayEffect(Collider* other);
};

}  // namespace isle
