/*
 * Buttons only set flags; Update passes the held ones on to the vehicle, while a jump goes
 * straight through. The calls must repeat every frame because the vehicle clears its speed and
 * steering requests once it has used them.
 */
#include "game/vehicles/MobileControls.h"

#include "game/vehicles/Vehicle.h"

namespace isle {

void MobileControls::Awake() {
    controls = {{"left", false}, {"right", false}, {"accelerate", false}, {"brake", false}};
}

bool MobileControls::Pressed(std::string_view name) const {
    auto it = controls.find(name);
    return it != controls.end() && it->second;
}

void MobileControls::PressButton(std::string_view name) { controls.insert_or_assign(std::string(name), true); }
void MobileControls::ReleaseButton(std::string_view name) { controls.insert_or_assign(std::string(name), false); }

void MobileControls::PressJump() {
    if (vehicle) vehicle->ControlJump();
}

void MobileControls::Update() {
    if (!vehicle) return;
    // The later call overwrites the earlier: right wins over left, brake over accelerate.
    if (Pressed("left")) vehicle->ControlSteer(-1);
    if (Pressed("right")) vehicle->ControlSteer(1);
    if (Pressed("accelerate")) vehicle->ControlAccelerate();
    if (Pressed("brake")) vehicle->ControlBrake();
}

}  // namespace isle
