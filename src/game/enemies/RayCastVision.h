#pragma once
// The vision beam in front of a character: a ray along its facing, and a beam stretched along its
// z scale to the ground or obstacle the ray meets; hidden when the ray meets nothing.

#include "engine/GameObject.h"
#include "physics/Physics.h"
#include "tween/Tween.h"

namespace isle {

class RayCastVision : public Component {
public:
    int hitLayerMask = ~0;
    float rayLength = 50;
    Ref<Transform> rayPoint;       // the ray starts here (the own object when unset)
    Ref<Transform> ProjectorTrans;  // the beam, stretched along z
    Ref<GameObject> Model;          // the beam's object, shown while something is hit

    void Update() override;

    float BeamTarget() const { return target_; }

private:
    void TweenBeamTo(float z);

    RaycastHit hit_;
    Tween beam_;
    float target_ = -1;
    float from_ = 0;
};

}  // namespace isle
