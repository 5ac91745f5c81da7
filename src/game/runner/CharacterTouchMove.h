#pragma once
// Lets the player drag a rigid-body character over the ground: it follows the finger's offset from
// where the touch began and is kept inside the track's rectangle while the drag lasts.

#include "engine/Camera.h"
#include "engine/Plane.h"
#include "physics/RigidBody.h"

namespace isle {

class CharacterTouchMove : public Component {
public:
    Ref<Camera> mCam;  // the scene's main camera when unset
    Ref<RigidBody> rgb;
    bool SmoothMove = false;
    float SmoothSpeed = 20;
    bool isDragging = false;
    Vec3 mausStartPos{0, 0, 0};
    Vec3 playerStartPos{0, 0, 0};
    Vec3 move{0, 0, 0};
    Vec3 zeroV3{0, 0, 0};
    Plane plane{Vector3::up, Vector3::zero};
    // The ground the drag keeps the character on (x and z; y is not used): the runner's track by
    // default, an arena in the crowd run.
    Vec3 boundsMin{-4.6f, 0, -9.7f};
    Vec3 boundsMax{4.6f, 0, -1.1f};

    void Start() override;
    void Update() override;

private:
    bool GroundPoint(Vec3& point) const;
};

}  // namespace isle
