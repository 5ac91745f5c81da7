#pragma once
// A slowed fall, like a leaf or a parachute: a high drag while the body falls and a low one while it
// rises, the model turned along the motion and, while falling, its swinging part rocking from side
// to side.

#include "engine/GameObject.h"
#include "physics/RigidBody.h"

namespace isle {

class SlowDownRgb : public Component {
public:
    Ref<Transform> modelTrans;  // its first child is the swinging part
    float FallingDrag = 10;
    float RisingDrag = 0;
    int checkingEachFrame = 20;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void StartCheck();
    void StopChecking();

    bool IsFalling() const { return isFalling; }
    bool IsSwinging() const { return rotating; }
    int SwingsStarted() const { return swingsStarted_; }

private:
    Routine CheckRoutine();
    Routine SwingRoutine();
    void StartSwing();

    Ref<RigidBody> rgbLocal;
    bool shouldCheck = false;
    bool isFalling = false;
    Ref<Transform> modelChildTrans;
    Vec3 PointA{-90, 0, 0};
    RoutineId routineSwing = 0;
    bool rotating = false;
    int swingsStarted_ = 0;
};

}  // namespace isle
