/*
 * Picks the winner among the enabled rigs and puts the main camera on its pose, at once or through
 * a blend. Rigs enter and leave the list as they are enabled and disabled, and UpdateMainCamera
 * compares the winner with live_ to notice a takeover. It may run several times a frame, so only
 * the first call in a frame carries elapsed time.
 */
#include "framework/CameraRig.h"

#include <algorithm>

namespace isle {

void CameraRig::OnEnable() { world().GetSystem<CameraRigs>().Add(this); }

void CameraRig::OnDisable() {
    if (auto* rigs = world().FindSystem<CameraRigs>()) rigs->Remove(this);
}

void CameraRigs::Add(CameraRig* rig) {
    // Keeps a rig in the list once and moves it to the newest end, where it wins ties.
    Remove(rig);
    active_.push_back(rig);
}

void CameraRigs::Remove(CameraRig* rig) { std::erase(active_, rig); }

CameraRig* CameraRigs::Live() const {
    CameraRig* best = nullptr;
    // Goes from the newest back, and the strict comparison keeps the first found: of priorities
    // 20, 20, 10 in activation order, the second wins.
    for (auto it = active_.rbegin(); it != active_.rend(); ++it)
        if (!best || (*it)->Priority > best->Priority) best = *it;
    return best;
}

Transform* CameraRigs::MainCamera() {
    if (mainCamera && mainCamera->gameObject()->activeInHierarchy()) return mainCamera.Get();
    if (Camera* cam = Camera::main()) return cam->transform();
    GameObject* found = world().FindWithTag("MainCamera");
    return found ? found->transform() : nullptr;
}

void CameraRigs::UpdateMainCamera() {
    const int64_t frame = world().time().frameCount;
    const bool newFrame = frame != lastFrame_;
    const float dt = newFrame && lastFrame_ >= 0 ? world().time().unscaledDeltaTime : 0.f;
    lastFrame_ = frame;

    CameraRig* rig = Live();
    Transform* cam = MainCamera();
    if (!rig || !cam) {
        // With no rig left live_ becomes empty, so the next rig cuts in instead of blending.
        live_ = rig;
        return;
    }
    if (live_ != rig) {
        // The first rig of the scene cuts in; later ones blend from the camera's current pose.
        blending_ = live_ && rig->BlendTime > 0;
        blendElapsed_ = 0;
        // Starting from the camera's own pose, not the old rig's, keeps a takeover in mid-blend
        // free of jumps.
        fromPosition_ = cam->Position();
        fromRotation_ = cam->Rotation();
        if (auto* lens = cam->gameObject()->GetComponent<Camera>()) fromFieldOfView_ = lens->fieldOfView;
        live_ = rig;
    } else if (blending_) {
        blendElapsed_ += dt;  // nothing on a second call in the same frame
    }

    Transform* to = rig->transform();
    Camera* lens = cam->gameObject()->GetComponent<Camera>();
    if (blending_ && blendElapsed_ < rig->BlendTime) {
        const float k = math::SmoothStep(0, 1, blendElapsed_ / rig->BlendTime);
        cam->SetPositionAndRotation(math::Lerp(fromPosition_, to->Position(), k),
                                    math::Slerp(fromRotation_, to->Rotation(), k));
        if (lens && rig->FieldOfView > 0) lens->fieldOfView = math::Lerp(fromFieldOfView_, rig->FieldOfView, k);
        return;
    }
    blending_ = false;
    cam->SetPositionAndRotation(to->Position(), to->Rotation());
    if (lens && rig->FieldOfView > 0) lens->fieldOfView = rig->FieldOfView;
}

}  // namespace isle
