#pragma once
// A vehicle's own camera rig: it trails the vehicle smoothly and draws into its part of the screen,
// so up to four vehicles share one screen.

#include "engine/GameObject.h"
#include "engine/Rect.h"

namespace isle {

class Camera;

enum class View {
    Full = 0,
    HalfTop = 1,
    HalfBottom = 2,
    HalfLeft = 3,
    HalfRight = 4,
    QuarterTopLeft = 5,
    QuarterTopRight = 6,
    QuarterBottomLeft = 7,
    QuarterBottomRight = 8,
};

class VehicleCamera : public Component {
public:
    Ref<Transform> rig;
    View view = View::Full;
    float followSpeed = 16;
    float rotationSpeed = 12;
    bool followRotation = true;
    Ref<Camera> vehicleCamera;

    void Awake() override;
    void FixedUpdate() override;
    // Puts the camera into the screen part of `view`; an unknown view leaves it as it is.
    void UpdateCamera();
    // Brings the rig onto its place behind the vehicle at once (a level's start).
    void Snap();

    // The part of the screen a view covers (x, y, width, height from the bottom left); false for
    // a value that is no view.
    static bool ViewRect(View v, Rect& out);

private:
    Vec3 cameraPositionOffset{0, 0, 0};
    Vec3 cameraRotationOffset{0, 0, 0};
};

}  // namespace isle
