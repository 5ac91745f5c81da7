#pragma once
// Reads the material of the ground under a vehicle: a short ray finds the ground's triangle, its
// sub-mesh names the material, and on "dirt" the vehicle cannot jump. In the air the last ground
// read is kept.

#include <optional>
#include <string>

#include "engine/Material.h"
#include "engine/GameObject.h"

namespace isle {

class Vehicle;

class VehicleSurface : public Component {
public:
    static constexpr const char* Dirt = "dirt";

    MaterialRef surfaceMaterial;
    std::optional<std::string> surfaceMaterialName;

    void Awake() override;
    void FixedUpdate() override;

    // A material's name without the engine's " (Instance)" suffix of a renderer's own copy.
    static std::string_view PlainName(std::string_view name);

private:
    void Read();
    Ref<Vehicle> vehicle;
};

}  // namespace isle
