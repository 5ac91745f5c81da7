#pragma once
// On a foot bone: the character falls when its footing of bricks gives way or a rock hits it.

#include "engine/GameObject.h"
#include "game/enemies/RagdollScript.h"
#include "physics/Collision.h"

namespace isle {

class CheckRagdollFeet : public Component {
public:
    Ref<RagdollScript> rgl;

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
};

}  // namespace isle
