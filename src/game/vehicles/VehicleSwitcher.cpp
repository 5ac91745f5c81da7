/*
 * Select runs at the start and on each frame: it releases the current vehicle, moves the index if
 * the key went down, then takes hold of the vehicle at the index. Without a key press the same
 * vehicle is simply switched back on.
 */
#include "game/vehicles/VehicleSwitcher.h"

#include "engine/Camera.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleCamera.h"

namespace isle {

void VehicleSwitcher::Start() {
    for (auto& v : vehicles)
        if (v) v->controllable = false;
    Select();
}

void VehicleSwitcher::Update() { Select(); }

void VehicleSwitcher::SetCameraDepth(Vehicle* v, float depth) {
    auto* cam = v->GetComponent<VehicleCamera>();
    if (cam && cam->vehicleCamera) {
        cam->vehicleCamera->depth = depth;
    } else if (!reportedMissingCamera_) {
        reportedMissingCamera_ = true;
        Debug::LogError("Please set a VehicleCamera on " + v->gameObject()->name);
    }
}

void VehicleSwitcher::Select() {
    if (vehicles.empty()) return;
    const int n = static_cast<int>(vehicles.size());
    // An index out of range falls back to the first vehicle.
    if (index < 0 || index >= n) index = 0;
    if (Vehicle* v = vehicles[static_cast<size_t>(index)].Get()) {
        v->controllable = false;
        SetCameraDepth(v, -1);
    }
    // With three vehicles, index 2 moves on to (2 + 1) % 3 = 0.
    if (Input::GetKeyDown(Key::V)) index = (index + 1) % n;
    if (Vehicle* v = vehicles[static_cast<size_t>(index)].Get()) {
        v->controllable = true;
        SetCameraDepth(v, 1);
    }
}

}  // namespace isle
