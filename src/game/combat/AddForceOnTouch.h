#pragma once
// The damage area of a swing that also bats away what it touches: a touched body flies off on an
// arc at `Angel` degrees and comes down a random `MinDist` to `MaxDist` ahead of the character that
// swings (the transform four levels above the area: area, weapon, then the character's rig).

#include <vector>

#include "framework/DamageOnTouch.h"

namespace isle {

class RigidBody;

class AddForceOnTouch : public DamageOnTouch {
public:
    float MinDist = 10;
    float MaxDist = 20;
    float Angel = 20;

    void Colliding(Collider* collider) override;

    // A new swing: bodies batted by the last one may be batted again.
    void ForgetBatted() { batted_.clear(); }
    float lastDistance() const { return lastDistance_; }
    // Where the last batted body was sent.
    Vec3 lastDestination() const { return lastDestination_; }
    // The transform batted bodies are sent ahead of.
    Transform* Anchor() const;

protected:
    void Awake() override { batted_.reserve(8); }

private:
    void Bat(RigidBody* body);

    float lastDistance_ = 0;
    Vec3 lastDestination_{0, 0, 0};
    std::vector<Ref<RigidBody>> batted_;  // this swing's, so a body with two colliders flies once
};

}  // namespace isle
