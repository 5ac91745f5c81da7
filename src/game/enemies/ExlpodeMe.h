#pragma once
// A bomb. When something with a listed tag touches it (or other code sets it off) its model gives way
// to flying parts and, if it affects others, it pushes what is near, sets off neighbouring bombs,
// knocks down ragdolls and breaks breakables in its radius. It switches itself off after ResetTime.

#include <array>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "framework/FeedbackPlayer.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/RigidBody.h"

namespace isle {

class ExlpodeMe : public Component {
public:
    static constexpr int kOverlapCapacity = 50;

    std::vector<std::string> tagsCollide;
    int layerCheck = 0;  // layer mask
    float minForce = 250;
    float maxForce = 750;
    float radius = 10;
    float upForce = 1;
    Ref<GameObject> model;
    bool disableColliderOnExpl = false;
    bool exlodeOnCollision = false;
    bool affectOthers = false;
    bool detonateBombs = false;
    bool destroyOnDisable = true;
    Ref<Transform> parentParts;
    PrefabRef smokeParticle;
    int maxSmokeParticles = 5;
    float ResetTime = 10;
    float partsMinForce = 250;
    float partsMaxForce = 750;
    float partsUpForce = 1;
    float partsRadius = 10;
    Ref<FeedbackPlayer> HitDamageableFeedback;
    Ref<FeedbackPlayer> ResetFeedback;

    bool bombHasExploded = false;
    // What set this bomb off: the object that touched it, or for a bomb set off by another, what
    // set that one off; kept until the bomb is reset, so a knock-down can be put down to a thrower.
    Ref<Transform> setOffBy;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider* other) override;

    void Explode();
    // Frees the bomb from its parent and its body's constraints, so a chained blast throws it.
    void PreapreExpl();
    // Puts an exploded bomb back whole where its transform stands: parts at rest and hidden, model,
    // collider and body as made; a switch-off still pending from the blast is called off.
    void ResetBomb();

    int smokeMadeLastExplosion() const { return smokeMade_; }

protected:
    void OnAttach() override;

private:
    void Collect();
    bool Listed(const std::string& tag) const;
    Routine DeactivateAfter(float seconds);
    void VanishLater(GameObject* go);

    std::array<Collider*, kOverlapCapacity> overlapColl{};
    std::vector<Ref<RigidBody>> allRigidbodies;
    // Where each part rests, relative to its parent: a pooled bomb may be laid out elsewhere.
    std::vector<Vec3> startPositions;
    std::vector<Quat> startRotation;
    Ref<Collider> bombCollider;
    Ref<RigidBody> bombRgb;
    // How the bomb's own body was made, for a reset to give it back after a blast freed or threw it.
    bool bodyKinematic_ = false;
    bool bodyGravity_ = true;
    RigidbodyConstraints bodyConstraints_ = RigidbodyConstraints::None;
    RoutineId switchOff_ = 0;
    bool collected_ = false;
    int smokeMade_ = 0;
};

}  // namespace isle
