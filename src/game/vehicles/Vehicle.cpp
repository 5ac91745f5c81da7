/*
 * Turns control requests into the motion of a physics sphere and makes the visible model follow
 * it. Controls write speed and rotate; Smooth eases speedTarget and rotateTarget towards them and
 * clears them, so input read in one Update is used by the next. FixedUpdate then probes the
 * ground, tilts the model, pushes the sphere by speedTarget, moves this object to it and scales
 * its sideways slip. Level events give and take control, and touch handling raises the bomb
 * events.
 */
#include "game/vehicles/Vehicle.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/GuiSystem.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/TrailRenderer.h"
#include "framework/InputManager.h"
#include "physics/Physics.h"

namespace isle {

bool KeyBinding::Held() const {
    return (key != Key::None && Input::GetKey(key)) || (alternate != Key::None && Input::GetKey(alternate));
}
bool KeyBinding::Pressed() const {
    return (key != Key::None && Input::GetKeyDown(key)) || (alternate != Key::None && Input::GetKeyDown(alternate));
}
bool KeyBinding::Released() const {
    return (key != Key::None && Input::GetKeyUp(key)) || (alternate != Key::None && Input::GetKeyUp(alternate));
}

namespace {
template <class T>
void FindByName(Transform* t, std::string_view name, Ref<T>& out) {
    // A reference that is already set is kept, so parts assigned by hand win over the search. A
    // child with the right name but without the wanted component does not end it: the search goes
    // on depth first.
    if (out) return;
    for (Transform* c : t->Children()) {
        if (c->gameObject()->name == name) {
            if constexpr (std::is_same_v<T, Transform>) out = Ref<Transform>(c);
            else if (auto* comp = c->gameObject()->GetComponent<T>()) out = Ref<T>(comp);
            if (out) return;
        }
        FindByName(c, name, out);
        if (out) return;
    }
}
}  // namespace

void Vehicle::FindParts(bool smokeFromChild) {
    Transform* t = transform();
    FindByName(t, "wheelFrontLeft", wheelFrontLeft);
    FindByName(t, "wheelFrontRight", wheelFrontRight);
    FindByName(t, "body", body);
    // Emptied first, because the search would otherwise keep the smoke already assigned.
    if (smokeFromChild) smoke = Ref<ParticleSystem>();
    FindByName(t, "smoke", smoke);
    FindByName(t, "trailLeft", trailLeft);
    FindByName(t, "trailRight", trailRight);
    if (vehicleModel && vehicleModel->ChildCount() > 0) {
        container = Ref<Transform>(vehicleModel->GetChild(0));
        // The rest position: AnimateBody adds its lift to this each frame, so the lift never
        // builds up.
        containerBase = container->LocalPosition();
    }
    playerStartPos = t->Position();
}

void Vehicle::Awake() { FindParts(false); }

void Vehicle::OnEnable() { EventStartListening<GameEvent>(this); }
void Vehicle::OnDisable() { EventStopListening<GameEvent>(this); }


void Vehicle::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionPrepare)) {
        SetPosition(playerStartPos, kIdentity);
        controllable = true;
    } else if (e.Is(events::SectionCompleted)) {
        controllable = false;
    }
}

Vec3 Vehicle::Velocity() const { return sphere ? sphere->Velocity() : Vec3{0, 0, 0}; }

// --- controls ------------------------------------------------------------------------------------

void Vehicle::ControlAccelerate() {
    if (controllable) speed = acceleration;
}

void Vehicle::ControlBrake() {
    if (controllable) speed = -acceleration;
}

void Vehicle::ControlSteer(float direction) {
    if (controllable && (nearGround || steerInAir)) rotate = steering * direction;
}

void Vehicle::ControlJump() {
    // Jumping tests nearGround, so it still works up to 2 units above the ground.
    if (!controllable || !jumpAbility || !nearGround || !sphere) return;
    sphere->AddForce(Vector3::up * (jumpForce * 20.f), ForceMode::Impulse);
}

void Vehicle::SetPosition(const Vec3& position, const Quat& rotation) {
    rotate = 0;
    speed = 0;
    if (sphere) {
        sphere->SetVelocity(Vector3::zero);
        // A sphere still spinning would roll off again at once.
        sphere->SetAngularVelocity(Vector3::zero);
        // Transform and body are both placed: FixedUpdate copies the body's position back to this
        // object, so a body left behind would pull the vehicle back.
        sphere->transform()->SetPosition(position);
        sphere->SetPosition(position);
    }
    transform()->SetPosition(position);
    transform()->SetRotation(rotation);
}

// --- each frame ----------------------------------------------------------------------------------

void Vehicle::Smooth(float dt, float speedRate) {
    // At 60 frames a second and the default rate of 12 the step is 0.2, which SmoothStep eases to
    // 0.104: from rest towards 30, the first frame reaches 3.12.
    speedTarget = math::SmoothStep(speedTarget, speed, dt * speedRate);
    speed = 0;
    rotateTarget = math::Lerp(rotateTarget, rotate, dt * 4.f);
    rotate = 0;
}

void Vehicle::Heading(float dt) {
    const float yaw = transform()->EulerAngles().y;
    // rotateTarget is an offset in degrees from the present yaw, and each frame covers 2 * dt of
    // it, so a steady 80 turns the vehicle about 160 degrees a second.
    const Quat target = math::Euler(0, yaw + rotateTarget, 0);
    transform()->SetRotation(math::Slerp(transform()->Rotation(), target, 2.f * dt));
}

void Vehicle::RaiseBomb(GameEventId name) {
    // The vehicle's name goes with it, so only this vehicle's bomb release answers.
    GameEvent e;
    e.EventName = EventText(name.view());
    e.EventValue = EventText(std::string_view(gameObject()->name));
    // EventPos holds a velocity here, not a place: BombRelease multiplies it by bombSpeed to get
    // the throw.
    if (name == ReleaseBomb) e.EventPos = Velocity();
    EventRaise(e);
}

// Pointer, driver's finger and bomb key share one drag: a further press during it is ignored, and
// a lift of any of them ends it.
void Vehicle::TouchInput() {
    // A press on a button or a screen panel is the GUI's, not the drive's.
    bool pointerDown = false, pointerUp = false;
    if (readsPointer) {
        if (Input::PointerDown() && !EventSystem::IsPointerOverGameObject()) {
            pointerDown = true;
            pointerOwned_ = true;
        }
        // Only a lift whose press began on the drive counts, so letting go of a GUI button throws
        // nothing.
        if (Input::PointerUp() && pointerOwned_) {
            pointerUp = true;
            pointerOwned_ = false;
        }
    }
    const bool touchDown = touchHeld_ && !touchWasHeld_;
    const bool touchUp = !touchHeld_ && touchWasHeld_;
    // Updated before the check for control, so a finger held since before control returned is not
    // taken for a new press.
    touchWasHeld_ = touchHeld_;
    const bool down = pointerDown || touchDown || bombKey.Pressed();
    const bool up = pointerUp || touchUp || bombKey.Released();

    if (!controllable) {
        // Losing control during a hold lets the bomb go, so it is not left hanging in the holder.
        if (isDragging_) {
            isDragging_ = false;
            RaiseBomb(ReleaseBomb);
        }
        return;
    }
    if (down && !isDragging_) {
        isDragging_ = true;
        RaiseBomb(PrepareBomb);
    } else if (up && isDragging_) {
        isDragging_ = false;
        RaiseBomb(ReleaseBomb);
    }
    if (!isDragging_) return;
    speed = acceleration;
    // Drivers without the screen steer through ControlSteer, and the joystick must not overwrite
    // their value.
    if (readsPointer && (nearGround || steerInAir)) rotate = InputManager::Primary().x * steering;
}

// Runs after TouchInput, so a held key overrides the finger's request. Returns whether a driving
// key was held, which in touch control decides if the vehicle may turn.
bool Vehicle::KeyInput() {
    if (!controllable) return false;
    bool any = false;
    if (accelerate.Held()) {
        speed = acceleration;
        any = true;
    }
    if (brake.Held()) {
        speed = -acceleration;
        any = true;
    }
    if (nearGround || steerInAir) {
        if (steerLeft.Held()) {
            rotate = -steering;
            any = true;
        }
        if (steerRight.Held()) {
            rotate = steering;
            any = true;
        }
    }
    return any;
}

void Vehicle::AnimateWheels() {
    // The wheels show half the steering: a rotateTarget of 80 turns them 40 degrees.
    const Quat yaw = math::Euler(0, rotateTarget * 0.5f, 0);
    if (wheelFrontLeft) wheelFrontLeft->SetLocalRotation(yaw);
    if (wheelFrontRight) wheelFrontRight->SetLocalRotation(yaw);
}

void Vehicle::AnimateBody(float dt) {
    if (body) {
        const Quat to = math::Euler(speedTarget * 0.25f, 0, rotateTarget / 6.f);
        body->SetLocalRotation(math::Slerp(body->LocalRotation(), to, dt * 4.f));
    }
    // A rotateTarget of 80 leans a motorcycle about 53 degrees to the other sign and lifts it by
    // about 0.027.
    const float tilt = motorcycleTilt ? rotateTarget / -1.5f : 0.f;
    if (container) {
        container->SetLocalPosition(containerBase + Vec3(0, std::abs(tilt) / 2000.f, 0));
        const Quat to = math::Euler(0, rotateTarget * 0.125f, tilt);
        container->SetLocalRotation(math::Slerp(container->LocalRotation(), to, dt * 10.f));
    }
}

void Vehicle::PlaceSmoke() {
    if (motorcycleTilt || !smoke) return;
    Vec3 p = smoke->transform()->LocalPosition();
    p.x = rotateTarget / -100.f;
    smoke->transform()->SetLocalPosition(p);
}

bool Vehicle::Skidding() const {
    if (!sphere) return false;
    const Vec3 v = sphere->Velocity();
    // With an acceleration of 30, speeds up to 7.5 never count as a skid; this also keeps a zero
    // velocity from being normalized.
    if (math::Magnitude(v) <= acceleration * 0.25f) return false;
    const Vec3 forward = vehicleModel ? vehicleModel->Forward() : transform()->Forward();
    const float cosAngle = glm::dot(math::Normalized(v), math::Normalized(forward));
    // Rounding can bring the cosine just past 1, where acos has no result, hence the clamp.
    return std::acos(math::Clamp(cosAngle, -1.f, 1.f)) * kRad2Deg > 30.f;
}

void Vehicle::SetSmoke(bool on) {
    smokeOn_ = on;
    if (smoke) smoke->emissionEnabled = on;
    if (trailLeft) trailLeft->emitting = on;
    if (trailRight) trailRight->emitting = on;
}

void Vehicle::Update() {
    const float dt = Time::DeltaTime();
    Smooth(dt, speedTargetTime);
    if (MobileTouchCtr) {
        TouchInput();
        const bool keys = KeyInput();
        // In touch control the heading holds still unless a finger or key is held; otherwise it
        // follows rotateTarget every frame.
        if (isDragging_ || keys) Heading(dt);
    } else {
        KeyInput();
        Heading(dt);
    }
    if (jump.Pressed()) ControlJump();
    if (DoRotateWheels) AnimateWheels();
    if (DoRotateBody) AnimateBody(dt);
    PlaceSmoke();
    SetSmoke(alwaysSmoke || (onGround && Skidding()));
}

// --- each physics step ---------------------------------------------------------------------------

void Vehicle::GroundRays() {
    const Vec3 from = transform()->Position();
    // Triggers (scoring zones, pickups) are not ground.
    onGround = Physics::Raycast(from, Vector3::down, 1.1f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    RaycastHit hit;
    nearGround = Physics::Raycast(from, Vector3::down, hit, 2.0f, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore);
    groundNormal = nearGround ? hit.normal : Vector3::zero;
}

void Vehicle::AlignModel(float dt) {
    if (!vehicleModel) return;
    // In the air groundNormal is zero, so the blend only shortens the up vector and the model
    // keeps its last tilt. A long step can shrink it to nothing, which the next check catches
    // before it is normalized.
    const Vec3 up = math::Lerp(vehicleModel->Up(), groundNormal, dt * 8.f);
    if (glm::dot(up, up) < 1e-8f) return;
    const Quat tilt = math::FromToRotation(Vector3::up, math::Normalized(up));
    vehicleModel->SetRotation(tilt * math::Euler(0, transform()->EulerAngles().y, 0));
}

void Vehicle::Drive() {
    if (!sphere) return;
    const Vec3 forward = vehicleModel ? vehicleModel->Forward() : transform()->Forward();
    // In the air a speedTarget of 30 pushes forward with only 3, and the vehicle's own gravity is
    // added.
    if (nearGround) sphere->AddForce(forward * speedTarget, ForceMode::Acceleration);
    else sphere->AddForce(forward * (speedTarget / 10.f) + Vector3::down * gravity, ForceMode::Acceleration);
}

void Vehicle::Grip() {
    if (!nearGround || !sphere) return;
    Vec3 local = transform()->InverseTransformDirection(sphere->Velocity());
    // A drift of 0 takes a tenth off the sideways speed each physics step, 1 leaves it whole, and
    // anything above 1 would make it grow.
    local.x *= 0.9f + drift / 10.f;
    sphere->SetVelocity(transform()->TransformDirection(local));
}

void Vehicle::FixedUpdate() {
    if (!controllable) return;
    const float dt = Time::FixedDeltaTime();
    // The rays come first, because the steps after them read nearGround and groundNormal.
    GroundRays();
    AlignModel(dt);
    Drive();
    if (sphere) transform()->SetPosition(sphere->Position());
    Grip();
}

}  // namespace isle
