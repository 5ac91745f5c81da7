/*
 * Copies the main camera's orientation, built from its forward and up, so the object lies parallel
 * to the view.
 */
#include "game/camera/LookAtCam.h"

#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace isle {

void LookAtCam::Start() {
    mainCam = Ref<Camera>(Camera::main());
    localTrans = Ref<Transform>(transform());
    rotateToCam = true;
}

void LookAtCam::LateUpdate() {
    // Turned after everything moved this frame, the camera included.
    if (!rotateToCam || !localTrans) return;
    // Looks for the main camera again when the held one is gone.
    if (!mainCam) mainCam = Ref<Camera>(Camera::main());
    if (!mainCam) return;
    Transform* cam = mainCam->transform();
    localTrans->SetRotation(math::LookRotation(cam->Forward(), cam->Up()));
}

}  // namespace isle
