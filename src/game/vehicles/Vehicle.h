#pragma once
// The arcade vehicle: a rolling physics sphere carries it, the model follows and leans, smoke and
// trails show a skid. Keys drive it; in touch control a finger held down drives it forward and
// readies a bomb under it, the on-screen joystick steers, and lifting the finger throws the bomb.
// It loses control when a level is completed and is put back at its start when one is prepared.

#include <string_view>

#include "engine/Input.h"
#include "engine/GameObject.h"
#include "framework/GameEvent.h"

namespace isle {

class ParticleSystem;
class RigidBody;
class TrailRenderer;

// One control of the keyboard, with a second key for it (arrows and WASD side by side).
struct KeyBinding {
    Key key = Key::None;
    Key alternate = Key::None;

    bool Held() const;
    bool Pressed() const;
    bool Released() const;
    bool IsSet() const { return key != Key::None || alternate != Key::None; }
};

class Vehicle : public Component, public EventListener<GameEvent> {
public:
    static constexpr GameEventId PrepareBomb = events::PREPAREBOMB;
    static constexpr GameEventId ReleaseBomb = events::RELEASEBOMB;

    // --- designer fields ---
    bool controllable = true;
    Ref<Transform> vehicleModel;
    Ref<RigidBody> sphere;
    KeyBinding accelerate, brake, steerLeft, steerRight, jump;
    // Held like a finger in touch control: readies a bomb, lifted throws it. For keyboard players.
    KeyBinding bombKey;
    float acceleration = 30;
    float steering = 80;
    float jumpForce = 60;
    float gravity = 10;
    float drift = 1;
    float speedTargetTime = 12;
    Ref<ParticleSystem> smoke;
    bool jumpAbility = false;
    bool steerInAir = true;
    bool motorcycleTilt = false;
    bool alwaysSmoke = false;
    bool MobileTouchCtr = false;
    bool DoRotateBody = true;
    bool DoRotateWheels = true;
    // Touch control reads the screen's pointer; drivers without the screen (the computer, a
    // second local player) hold their finger through ControlTouch instead.
    bool readsPointer = true;

    void Awake() override;
    // Listening is its own, so the event-less VehicleTouch can leave it out.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    // Runs inside the bus's delivery; only resets or takes control.
    void OnEvent(const GameEvent& e) override;

    // --- controls (buttons, drivers); the first four do nothing unless controllable ---
    void ControlAccelerate();
    void ControlBrake();
    void ControlSteer(float direction);
    void ControlJump();
    // A finger held on the screen this frame (true) or not, for drivers that are not the screen.
    void ControlTouch(bool held) { touchHeld_ = held; }
    void SetPosition(const Vec3& position, const Quat& rotation);

    // --- state, for the display, drivers and tests ---
    bool isDragging() const { return isDragging_; }
    bool isNearGround() const { return nearGround; }
    bool isOnGround() const { return onGround; }
    float currentSpeedTarget() const { return speedTarget; }
    float currentRotateTarget() const { return rotateTarget; }
    Vec3 startPosition() const { return playerStartPos; }
    bool smokeOn() const { return smokeOn_; }
    // The sphere's velocity, or zero without one.
    Vec3 Velocity() const;

protected:
    // The shared physics and looks; VehicleTouch runs them with its own rules around them.
    void Smooth(float dt, float speedRate);
    void Heading(float dt);
    void AnimateWheels();
    void AnimateBody(float dt);
    void PlaceSmoke();
    void SetSmoke(bool on);
    bool Skidding() const;
    void GroundRays();
    void AlignModel(float dt);
    void Drive();
    void Grip();
    void RaiseBomb(GameEventId name);
    void FindParts(bool smokeFromChild);

    Ref<Transform> container;
    Vec3 containerBase{0, 0, 0};
    Ref<Transform> wheelFrontLeft, wheelFrontRight, body;
    Ref<TrailRenderer> trailLeft, trailRight;
    float speed = 0;
    float speedTarget = 0;
    float rotate = 0;
    float rotateTarget = 0;
    bool nearGround = false;
    bool onGround = false;
    Vec3 groundNormal{0, 1, 0};
    bool isDragging_ = false;
    Vec3 playerStartPos{0, 0, 0};
    bool touchHeld_ = false;
    bool touchWasHeld_ = false;
    bool pointerOwned_ = false;  // the screen's pointer went down on the drive, not on the GUI
    bool smokeOn_ = false;

private:
    void TouchInput();
    bool KeyInput();
};

}  // namespace isle
