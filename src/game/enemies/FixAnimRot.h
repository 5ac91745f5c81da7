#pragma once
// Adds a fixed turn to one bone after each animation step, for poses the clips get slightly wrong.

#include "engine/GameObject.h"

namespace isle {

class FixAnimRot : public Component {
public:
    Ref<Transform> Bone;
    Vec3 Offset{0, 0, 0};  // Euler angles, degrees
    bool IsPlayerDead = false;

    void Awake() override;
    void LateUpdate() override;
    // For designer bindings: a dead character's bone is left to the ragdoll; a revived one is turned again.
    void PlayerIsDead(bool playerDead) { IsPlayerDead = playerDead; }
};

}  // namespace isle
