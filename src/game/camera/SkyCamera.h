#pragma once
// A free overview camera: the arrow keys (or WASD, or a joystick) glide its focus over the level,
// easing in and out, and the mouse wheel zooms between two distances; on a touch screen a drag
// moves the focus with the finger and a pinch zooms. Where there are no such inputs it stays still.
// It runs on real frame time, so it also serves while the game is paused.

#include "engine/Component.h"
#include "engine/Math.h"

namespace isle {

class SkyCamera : public Component {
public:
    float incline = 45;  // degrees of downward pitch
    float minDistance = 10;
    float maxDistance = 50;
    float speed = 10;
    float acceleration = 50;
    float decceleration = 70;
    float zoomSensitivity = 1;
    // How far a drag across the whole screen's height moves the focus, in distances of the camera.
    float dragSensitivity = 1;

    void Awake() override;
    void Update() override;

    // Puts the focus on a point of the level, at rest.
    void SetFocus(Vec3 focus);

    Vec3 focus() const { return position; }
    Vec3 currentVelocity() const { return velocity; }
    float distance() const { return currentDistance; }

private:
    void Drag();
    void Pinch();

    Vec3 velocity{0, 0, 0};
    Vec3 position{0, 0, 0};
    float currentDistance = 30;
    bool dragging_ = false;
    Vec2 lastPointer_{0, 0};
    float lastSpread_ = 0;  // fingers' distance apart in the last frame of a pinch; 0 = no pinch
};

}  // namespace isle
