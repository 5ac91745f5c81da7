#pragma once
// The simpler touch vehicle: the same sphere physics as Vehicle, a finger held down only throttles
// (no steering, no bombs), and it neither hears nor raises game events. It rolls to a stop when
// left alone, rides 0.35 above its sphere and knocks loose props it drives into.

#include "game/vehicles/Vehicle.h"

namespace isle {

class VehicleTouch : public Vehicle {
public:
    void Awake() override;
    void OnEnable() override {}
    void OnDisable() override {}
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider* other) override;
    void OnEvent(const GameEvent&) override {}

    // Steering comes in whole steps here: -1, 0 or 1.
    void ControlSteer(int direction) { Vehicle::ControlSteer(static_cast<float>(direction)); }
};

}  // namespace isle
