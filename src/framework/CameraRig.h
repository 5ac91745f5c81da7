#pragma once
// Camera rigs switched by activation: of the rigs active in the scene, the one with the highest
// priority drives the main camera (the most recently activated one among equals). When another rig
// takes over, the camera blends from where it was to the new rig over that rig's BlendTime.

#include <vector>

#include "engine/Camera.h"
#include "engine/World.h"

namespace isle {

class CameraRig : public Component {
public:
    CameraRig() { receivesFrameHooks_ = false; }

    int Priority = 10;
    float BlendTime = 0.5f;  // seconds; 0 cuts at once
    float FieldOfView = 0;   // degrees; 0 leaves the camera's own

    void OnEnable() override;
    void OnDisable() override;
};

class CameraRigs final : public WorldSystem {
public:
    explicit CameraRigs(World& w) : WorldSystem(w) { active_.reserve(8); }

    // The object the rigs move: set here, else the main camera's, else the object tagged "MainCamera".
    Ref<Transform> mainCamera;

    CameraRig* Live() const;
    bool Blending() const { return blending_; }
    // Puts the main camera on the live rig. Runs in the animation step and again at drawing, and a
    // camera controller calls it after moving its rig, so drawing systems made before this one
    // still see this frame's pose. A blend advances once a frame however often it is called.
    void UpdateMainCamera();
    void OnAnimate(float) override { UpdateMainCamera(); }
    void OnDraw() override { UpdateMainCamera(); }

private:
    friend class CameraRig;
    void Add(CameraRig* rig);
    void Remove(CameraRig* rig);
    Transform* MainCamera();

    std::vector<CameraRig*> active_;  // in activation order
    Ref<CameraRig> live_;
    bool blending_ = false;
    float blendElapsed_ = 0;
    Vec3 fromPosition_{0, 0, 0};
    Quat fromRotation_{1, 0, 0, 0};
    float fromFieldOfView_ = 60;
    int64_t lastFrame_ = -1;
};

}  // namespace isle
