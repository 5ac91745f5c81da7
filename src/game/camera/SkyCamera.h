#pragma once
// A free overview camera: the arrow keys (or WASD, or a joystick) glide its focus over the level,
// easing in and out, and the mouse wheel zooms between two distances; on a touch screen a drag
// moves the focus with the finger and a pinch zooms. Where there are no such inputs it stays still.
// It runs on real frame time, so it also serves while the game is paused.

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rect.h"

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
    // Looks over the whole of `level` from as close as it fits in `view` (a part of the camera's
    // viewport, 0..1, left free by what is drawn over it), at rest. From then on the level stays in
    // view however far the focus is pushed, and the wheel zooms out no further than a little beyond it.
    void Frame(const Bounds& level, Rect view);
    // However far the focus is pushed, some of `area` stays in view.
    void KeepInView(const Bounds& area);

    Vec3 focus() const { return position; }
    Vec3 currentVelocity() const { return velocity; }
    float distance() const { return currentDistance; }

private:
    void Drag();
    void Pinch();

    // The fewest distance from which the level fits the view, looking at `at`; where it lies in the
    // view from there.
    float FitDistance(const Bounds& level, Rect view, Vec3 at, Rect& seen);
    void Place();

    Vec3 velocity{0, 0, 0};
    Vec3 position{0, 0, 0};
    float currentDistance = 30;
    bool dragging_ = false;
    Vec2 lastPointer_{0, 0};
    float lastSpread_ = 0;  // fingers' distance apart in the last frame of a pinch; 0 = no pinch
    bool bounded_ = false;   // the level stays in view: `area_`
    Bounds area_;
    bool framed_ = false;
    float notches_ = 0;      // wheel notches across the designer's zoom range
};

}  // namespace isle
