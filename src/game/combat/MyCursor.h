#pragma once
// The aiming cursor: follows the finger over the aim surface, at the depth the thrower sets for the
// current section; rests at its start position while the finger is up.

#include "engine/GameObject.h"

namespace isle {

class MyCursor : public Component {
public:
    float zOffset = 5;
    int layerMask = ~0;
    float newZPosInit = 6.8f;
    float newZPos = 6.8f;
    Vec3 startPos{0, 0, 0};

    void Awake() override;
    void Update() override;
    void SetNewStartPos(float z) { startPos.z = z; }
};

}  // namespace isle
