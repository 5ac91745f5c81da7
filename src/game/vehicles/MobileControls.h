#pragma once
// On-screen buttons that drive a vehicle: each button presses and releases a named control, read
// every frame ("left", "right", "accelerate", "brake"); the jump button jumps at once.

#include <map>
#include <string>
#include <string_view>

#include "engine/GameObject.h"

namespace isle {

class Vehicle;

class MobileControls : public Component {
public:
    Ref<Vehicle> vehicle;
    std::map<std::string, bool, std::less<>> controls;

    void Awake() override;
    void Update() override;

    void PressButton(std::string_view name);
    void ReleaseButton(std::string_view name);
    void PressJump();

private:
    bool Pressed(std::string_view name) const;
};

}  // namespace isle
