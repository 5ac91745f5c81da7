#pragma once
// Moves its camera rig smoothly after a character, as the camera-follow notifications tell it.
// Listens while enabled, so a rig switched off ignores notifications until it is switched on.

#include "engine/GameObject.h"
#include "framework/CameraFollowEvent.h"
#include "framework/Character.h"

namespace isle {

class CameraController : public Component, public EventListener<CameraFollowEvent> {
public:
    Ref<Character> TargetCharacter;
    Ref<Transform> LookAtTarget;
    bool FollowsPlayer = false;  // following at the moment
    // Keep the rig's distance to the target as the designer placed it, taken when following first
    // starts; otherwise FollowOffset is used as set.
    bool OffsetFromPlacement = true;
    Vec3 FollowOffset{0, 6, -10};
    float FollowSpeed = 5;  // per second; the share of the gap closed follows 1 - e^(-speed t); 0 snaps
    float LookAtSpeed = 5;  // the same for turning towards the look-at target

    void LateUpdate() override;
    // Runs inside the bus's delivery; only changes this controller's own state.
    void OnEvent(const CameraFollowEvent& e) override;

    // Puts the rig where following would settle, at once.
    void SnapToTarget();
    Vec3 DesiredPosition() const;

private:
    void TakeOffset();
    bool offsetTaken_ = false;
    EventSubscription<CameraFollowEvent> follow_{this};  // listens while enabled
};

}  // namespace isle
