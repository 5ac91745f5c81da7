/*
 * Update turns touch or keys into a wanted speed and rotation, then runs the inherited heading,
 * jump and visual steps. FixedUpdate runs the inherited physics in order: ground rays, model
 * alignment, drive, then grip. The vehicle is placed from the sphere, so the sphere's motion
 * leads.
 */
#include "game/vehicles/VehicleTouch.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "game/vehicles/PhysicsObject.h"
#include "physics/Physics.h"

namespace isle {

void VehicleTouch::Awake() { FindParts(true); }

void VehicleTouch::Update() {
    const float dt = Time::DeltaTime();
    Smooth(dt, 12.f);
    if (MobileTouchCtr) {
        if (Input::PointerDown()) {
            isDragging_ = true;
            if (controllable) speed = acceleration;
        } else if (Input::PointerUp()) {
            isDragging_ = false;
        } else if (isDragging_ && controllable) {
            speed = acceleration;
        }
    } else if (controllable) {
        // Later checks overwrite earlier ones, so brake beats accelerate and right beats left when
        // both are held.
        if (accelerate.Held()) speed = acceleration;
        if (brake.Held()) speed = -acceleration;
        if (nearGround || steerInAir) {
            if (steerLeft.Held()) rotate = -steering;
            if (steerRight.Held()) rotate = steering;
        }
    }
    Heading(dt);
    if (jump.Pressed()) ControlJump();
    AnimateWheels();
    AnimateBody(dt);
    PlaceSmoke();
    // Smoke needs ground contact and a speed above a quarter of `acceleration`: at 30 that is 7.5.
    // Then either skidding or alwaysSmoke brings it on.
    SetSmoke(onGround && sphere && math::Magnitude(sphere->Velocity()) > acceleration * 0.25f &&
             (Skidding() || alwaysSmoke));
    // No drive this frame and slow: roll to a stop rather than creep on.
    if (speed == 0 && sphere && math::Magnitude(sphere->Velocity()) < 4.f)
        sphere->SetVelocity(math::Lerp(sphere->Velocity(), Vector3::zero, 2.f * dt));
}

void VehicleTouch::FixedUpdate() {
    const float dt = Time::FixedDeltaTime();
    GroundRays();
    AlignModel(dt);
    Drive();
    if (sphere) transform()->SetPosition(sphere->Position() + Vec3(0, 0.35f, 0));
    Grip();
}

void VehicleTouch::OnTriggerEnter(Collider* other) {
    if (!other || !sphere) return;
    if (auto* prop = other->gameObject()->GetComponent<PhysicsObject>()) prop->Hit(sphere->Velocity());
}

}  // namespace isle
