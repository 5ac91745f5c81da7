#pragma once
// A ball that leaves an effect where it first hits and is gone.

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "physics/Collision.h"

namespace isle {

class CannonBall : public Component {
public:
    PrefabRef deathEffect;

    void OnCollisionEnter(const Collision& collision) override;

private:
    bool hit_ = false;  // a ball touching two things in one step still leaves one effect
};

}  // namespace isle
