/*
 * Moves the camera part of the way to the target plus offset in each physics step, so it slows as
 * it gets near. It turns after moving, and the pitch is limited last.
 */
#include "game/camera/FollowCam.h"

#include "engine/Time.h"

namespace isle {

float FollowCam::ClampPitch(float pitch, float minPitch, float maxPitch) {
    // Above 180 the angle turns negative: 350 becomes -10 and stays within -45 to 45.
    const float signedPitch = pitch <= 180 ? pitch : -(360 - pitch);
    return math::Clamp(signedPitch, minPitch, maxPitch);
}

void FollowCam::Start() {
    startPos = transform()->Position();
    if (useCamPosDirect) offset = startPos;
}

void FollowCam::FixedUpdate() {
    if (resetingCamPos || !target) return;
    Transform* t = transform();
    desiredPosition = target->transform()->Position() + offset;
    smoothedPosition = math::Lerp(t->Position(), desiredPosition, smoothSpeed * Time::FixedDeltaTime());
    t->SetPosition(smoothedPosition);
    if (!followRotation) return;
    t->LookAt(target->transform()->Position());
    if (clampRotation) {
        const Vec3 e = t->LocalEulerAngles();
        t->SetLocalEulerAngles({ClampPitch(e.x, minXRot, maxXRot), e.y, e.z});
    }
}

}  // namespace isle
