#pragma once
// Passes control and the front camera between vehicles: the selected one drives and its camera is
// drawn over the others; "v" moves on to the next, wrapping round.

#include <vector>

#include "engine/GameObject.h"

namespace isle {

class Vehicle;

class VehicleSwitcher : public Component {
public:
    std::vector<Ref<Vehicle>> vehicles;
    int index = 0;

    void Start() override;
    void Update() override;

private:
    void Select();
    void SetCameraDepth(Vehicle* v, float depth);
    bool reportedMissingCamera_ = false;
};

}  // namespace isle
