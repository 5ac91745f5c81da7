#pragma once
// A two-bone limb solver (thigh-shin-foot, upper arm-forearm-hand): after the frame's animation
// pose it turns the two bones so the tip reaches the target, bending towards the hint. A target out
// of reach stretches the limb straight towards it. Only rotations change, so bone lengths never do.
// Switched off by disabling the component.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace isle {

class Transform;

class TwoBoneIK : public Component {
public:
    Ref<Transform> upper;  // the limb's first bone (thigh, upper arm)
    Ref<Transform> lower;  // its second bone, a child of the first
    Ref<Transform> tip;    // the end (foot, hand), a child of the second
    Ref<Transform> target;
    Ref<Transform> hint;   // the knee or elbow bends towards it; optional
    float weight = 1;      // 0: the animation's pose, 1: the solved pose

    void LateUpdate() override;
    // Solves once now, for the pose the bones have.
    void Solve();
};

}  // namespace isle
