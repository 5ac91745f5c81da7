#pragma once
// A marker on the ground plane under the object it follows (the aiming cursor).

#include "engine/GameObject.h"

namespace isle {

class MoveReticle : public Component {
public:
    Ref<Transform> parentTrans;

    void Update() override;
};

}  // namespace isle
