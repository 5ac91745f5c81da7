#pragma once
// The older weapon: flight and hits in one component. It spins its model in flight, bounces off the
// ground, scores bombs as three points at once, and never goes back to the pool.

#include "engine/GameObject.h"

namespace isle {

class FeedbackPlayer;
class ThrowController;
struct Collision;

class WeaponScript_Backup : public Component {
public:
    Ref<ThrowController> throwCtrl;
    Ref<GameObject> trail;
    Ref<Transform> model;
    float minVelocity = 1;
    bool activated = false;
    float rotationSpeed = 0;  // degrees per second
    Ref<FeedbackPlayer> HitShieldFeedBack;
    int numOfHits = 0;

    Vec3 lastFrameVelocity{0, 0, 0};

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    ThrowController* Thrower() const;
    void Score(int points);
    void PlayEffect(Collider* other);

    Vec3 modelRestPos{0, 0, 0};
    Vec3 modelRestEuler{0, 0, 0};
};

}  // namespace isle
