#pragma once
// The on-screen joystick: a base and a knob inside a touch area. The first press inside the area
// brings the base under the finger; dragging moves the knob up to the base's rim, and the offset
// reads as two axes in [-1, 1]. Lifting the finger puts both back. On a touch screen the stick
// follows the one finger that landed in its area, so two sticks on one screen answer two thumbs;
// the mouse (no touches) holds it as the pointer. It only holds data and reads the input; the
// renderer draws its base and knob like any other GUI image.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/GameObject.h"

namespace isle {

class RectTransform;

class Joystick : public Component {
public:
    // The base and the knob, children of the area (this object's rectangle).
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    // How far the knob travels, as a share of the base's half width.
    float handleRange = 1;
    // Offsets shorter than this share of the travel read as no input.
    float deadZone = 0.15f;
    // The base jumps to where the finger lands; off, it stays put and only the knob moves.
    bool followTouch = true;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // This frame's axes, each in [-1, 1]; zero while not held or inside the dead zone.
    Vec2 Direction() const { return direction_; }
    float Horizontal() const { return direction_.x; }
    float Vertical() const { return direction_.y; }
    bool IsHeld() const { return held_; }

    // What a screen offset from the base's centre reads as, for a base of `radius` pixels.
    static Vec2 AxesFor(Vec2 offset, float radius, float deadZone);

private:
    void Let();
    void Grab(Vec2 at);
    void Follow(Vec2 at);

    int finger_ = -1;  // the touch it follows, or -1 (not held, or held by the mouse)
    bool held_ = false;
    Vec2 direction_{0, 0};
    Vec2 restBase_{0, 0};  // the base's anchored position between touches
};

}  // namespace isle
