#pragma once
// Shows an object only while the player is farther away than a distance (a far marker that gives way
// to the real thing up close), checked every few seconds rather than every frame.

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace isle {

class ShowObjectOnDistance : public Component {
public:
    Ref<GameObject> OjbetToShow;
    float ShowAtDistance = 10;
    float checkEachSec = 2;
    Ref<Transform> TargetPos;  // the object tagged "Player" when not set

    void Start() override;

private:
    Routine CheckRoutine();
    Ref<Transform> localTrans;
};

}  // namespace isle
