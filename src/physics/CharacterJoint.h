#pragma once

#include "physics/Joint.h"

namespace isle {

// A ball joint with twist and swing limits, for a bone and its parent bone. Limits in degrees.
class CharacterJoint : public Joint {
public:
    Vec3 axis{1, 0, 0};       // twist axis
    Vec3 swingAxis{0, 1, 0};  // swing1 turns about it; swing2 about the axis square to both
    float lowTwistLimit = -20;
    float highTwistLimit = 70;
    float swing1Limit = 40;
    float swing2Limit = 40;

    void Configure(btGeneric6DofSpring2Constraint& c) const override;
    Vec3 PrimaryAxis() const override { return axis; }
    Vec3 SecondaryAxis() const override { return swingAxis; }
};

}  // namespace isle
