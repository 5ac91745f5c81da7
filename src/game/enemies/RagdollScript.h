#pragma once
// An enemy whose bones carry rigid bodies. Standing, the animator drives kinematic bones; a strike
// takes a life and frees the bones, and the strike that takes the last one lets it fall as a
// ragdoll, pushes the struck bone and reports "RAGDOLLDOWN".

#include <vector>

#include "engine/ActionList.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "framework/FeedbackPlayer.h"
#include "physics/RigidBody.h"

namespace isle {

class RagdollScript : public Component {
public:
    int Lives = 1;
    // Seconds after a strike that leaves lives during which further strikes take none, so one
    // weapon or blast meeting several bones at once takes one life; 0 for none.
    float livesGrace = 0;
    float force = 50;
    float upForce = 0;
    Ref<Transform> parentRagdoll;
    Ref<Animator> anim;
    bool destroyOnDead = false;
    bool disableOnDead = false;
    bool GotAimed = false;
    bool useThisBombVal = false;
    float bombRadius = 0;
    float bombUpward = 0;
    float bombForce = 0;
    Ref<FeedbackPlayer> HitDamageableFeedback;
    ActionList DeathEvent;
    // Set by the striker just before a strike; its facing sets the push.
    Ref<Transform> shooter;
    // Set by explosives: from then on this character goes down with the stored blast.
    bool bombExpl = false;
    // When set, a strike it answers false to (read after the striker set `shooter`) takes no life.
    bool (*takesStrike)(const RagdollScript&) = nullptr;

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    virtual void InitializeFeedbacks();

    // A strike at the bone `point`; ignored while down and for a transform without a body.
    void ShootMe(Transform* point);
    // false: standing (bones kinematic, animator on); true: struck.
    void Ragdoll(bool state, RigidBody* point);
    void SetBombParam(Vec3 pos, float radius, float upward, float bForce);
    // For designer bindings: stand up again on the next frame.
    void ResetRagdoll();

    const std::vector<Ref<RigidBody>>& Bones() const { return rbs; }

    // The character whose "RAGDOLLDOWN" is being delivered, so a listener can tell where it stood;
    // null outside that delivery (an event raised by anything else names nobody).
    static RagdollScript* Falling() { return falling_; }
    Vec3 ForceDirection() const { return forceDirection; }

private:
    Routine ResetRoutine();
    Routine DisableRoutine(float delay);

    std::vector<Ref<RigidBody>> rbs;
    Ref<RigidBody> pointRgb;
    Vec3 bombPos{0, 0, 0};
    Vec3 forceDirection{0, 0, 0};
    double graceUntil_ = 0;
    static inline RagdollScript* falling_ = nullptr;
};

}  // namespace isle
