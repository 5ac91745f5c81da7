#pragma once
// Keeps a label or a sprite facing the way the main camera faces, so names and counts over the
// characters read straight on whatever the camera does; it rests while nothing sees it.

#include "engine/Component.h"
#include "engine/Object.h"

namespace isle {

class Camera;
class Transform;

class LookAtCam : public Component {
public:
    Ref<Camera> mainCam;
    Ref<Transform> localTrans;
    bool rotateToCam = true;

    void Start() override;
    void LateUpdate() override;
    void OnBecameVisible() override { rotateToCam = true; }
    void OnBecameInvisible() override { rotateToCam = false; }
};

}  // namespace isle
