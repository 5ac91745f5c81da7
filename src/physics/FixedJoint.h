#pragma once

#include "physics/Joint.h"

namespace isle {

// Holds two bodies in the pose they had when it was made.
class FixedJoint : public Joint {
public:
    void Configure(btGeneric6DofSpring2Constraint& c) const override;
};

}  // namespace isle
