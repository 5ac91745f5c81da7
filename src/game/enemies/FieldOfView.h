#pragma once
// A cone of vision: every 0.3 seconds it lists the targets within its radius whose direction lies
// within viewAngle of its facing, for level logic to read.

#include <vector>

#include "engine/GameObject.h"

namespace isle {

class FieldOfView : public Component {
public:
    float viewRadius = 10;
    float viewAngle = 45;  // degrees on each side of forward
    int targetMask = 0;
    int obstacleMask = 0;  // kept for the designers; the search does not consult it
    std::vector<Ref<Transform>> visibleTargets;

    void Start() override;
    void OnEnable() override;

    // The horizontal unit vector at `angleInDegrees`, turned by the object's own yaw unless global.
    Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;
    void FindVisibleTargets();

private:
    Routine FindTargetsWithDelay(float delay);
    RoutineId search_ = 0;
};

}  // namespace isle
