#pragma once
// A self-contained follow camera: eases its own object after a body each physics step, optionally
// looking at it with the pitch held between limits.

#include "engine/GameObject.h"
#include "physics/RigidBody.h"

namespace isle {

class FollowCam : public Component {
public:
    Ref<RigidBody> target;
    float smoothSpeed = 0.125f;
    Vec3 offset{0, 0, 0};
    bool useCamPosDirect = false;
    bool followRotation = false;
    bool clampRotation = false;
    float minXRot = -45;
    float maxXRot = 45;
    bool resetingCamPos = false;
    Vec3 desiredPosition{0, 0, 0};
    Vec3 smoothedPosition{0, 0, 0};
    Vec3 startPos{0, 0, 0};

    void Start() override;
    void FixedUpdate() override;
    void StartFollow() { resetingCamPos = false; }
    void StopFollow() { resetingCamPos = true; }

    // A pitch read as 0 to 360 degrees, as a signed angle within the limits.
    static float ClampPitch(float pitch, float minPitch, float maxPitch);
};

}  // namespace isle
