#pragma once
// Puts the loose parts under this object back where they stood at its first frame.

#include <vector>

#include "engine/GameObject.h"
#include "physics/RigidBody.h"

namespace isle {

class ResetMyParts : public Component {
public:
    ResetMyParts() { receivesFrameHooks_ = false; }

    std::vector<Ref<RigidBody>> allRigidbodies;
    std::vector<Vec3> startPositions;  // local
    std::vector<Quat> startRotation;   // world

    void Start() override;
    // Parts still held (kinematic) are left where they are.
    void ResetBomb();
};

}  // namespace isle
