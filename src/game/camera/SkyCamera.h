#pragma once
// A free overview camera: the arrow keys (or WASD, or a joystick) glide its focus over the level,
// easing in and out, and the mouse wheel zooms between two distances. Where there are no such axes
// it stays still.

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

    void Awake() override;
    void Update() override;

    Vec3 focus() const { return position; }
    Vec3 currentVelocity() const { return velocity; }
    float distance() const { return currentDistance; }

private:
    Vec3 velocity{0, 0, 0};
    Vec3 position{0, 0, 0};
    float currentDistance = 30;
};

}  // namespace isle
