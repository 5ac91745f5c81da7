#pragma once
// A loose prop of a track: at creation it becomes a convex body; a vehicle that hits it sends it
// flying off at a random skew, spinning, and out of the ground rays' way.

#include "engine/Component.h"
#include "engine/Math.h"

namespace isle {

class PhysicsObject : public Component {
public:
    void Awake() override;
    void Hit(Vec3 velocity);
};

}  // namespace isle
