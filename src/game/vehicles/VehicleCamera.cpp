/*
 * Awake takes the rig's starting local position and angles as its offsets from the vehicle, then
 * sets the screen part. After that, FixedUpdate eases the rig towards vehicle plus offset, while
 * Snap jumps to the same target. UpdateCamera has to be called again after `view` changes, because
 * the physics step does not look at it.
 */
#include "game/vehicles/VehicleCamera.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace isle {

bool VehicleCamera::ViewRect(View v, Rect& out) {
    switch (v) {
        case View::Full: out = Rect(0, 0, 1, 1); return true;
        case View::HalfTop: out = Rect(0, 0.5f, 1, 0.5f); return true;
        case View::HalfBottom: out = Rect(0, 0, 1, 0.5f); return true;
        case View::HalfLeft: out = Rect(0, 0, 0.5f, 1); return true;
        case View::HalfRight: out = Rect(0.5f, 0, 0.5f, 1); return true;
        case View::QuarterTopLeft: out = Rect(0, 0.5f, 0.5f, 0.5f); return true;
        case View::QuarterTopRight: out = Rect(0.5f, 0.5f, 0.5f, 0.5f); return true;
        case View::QuarterBottomLeft: out = Rect(0, 0, 0.5f, 0.5f); return true;
        case View::QuarterBottomRight: out = Rect(0.5f, 0, 0.5f, 0.5f); return true;
    }
    return false;
}

void VehicleCamera::Awake() {
    if (rig) {
        cameraPositionOffset = rig->LocalPosition();
        cameraRotationOffset = rig->LocalEulerAngles();
        // A camera that is already assigned wins; otherwise the rig's first child is tried, and
        // without one UpdateCamera does nothing.
        if (!vehicleCamera && rig->ChildCount() > 0)
            if (auto* cam = rig->GetChild(0)->gameObject()->GetComponent<Camera>()) vehicleCamera = Ref<Camera>(cam);
    }
    UpdateCamera();
}

void VehicleCamera::UpdateCamera() {
    Rect r;
    if (vehicleCamera && ViewRect(view, r)) vehicleCamera->rect = r;
}

void VehicleCamera::Snap() {
    if (!rig) return;
    rig->SetPosition(transform()->Position() + cameraPositionOffset);
    if (followRotation) rig->SetRotation(math::Euler(transform()->EulerAngles() + cameraRotationOffset));
}

void VehicleCamera::FixedUpdate() {
    if (!rig) return;
    // The blend factor is step times speed: with a step of 0.02, the default followSpeed of 16
    // closes 0.32 of the remaining gap each step.
    const float dt = Time::FixedDeltaTime();
    // The offsets are world ones: the rig keeps its distance in world axes and only turns.
    rig->SetPosition(math::Lerp(rig->Position(), transform()->Position() + cameraPositionOffset, dt * followSpeed));
    if (followRotation) {
        const Quat to = math::Euler(transform()->EulerAngles() + cameraRotationOffset);
        rig->SetRotation(math::Slerp(rig->Rotation(), to, dt * rotationSpeed));
    }
}

}  // namespace isle
