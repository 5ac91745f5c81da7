#pragma once
// The cars of the bomb drive and what they carry: a rolling sphere under a small car with a bomb
// rack on its roof, a smoke puff and skid trails, and for the people at the screen a camera rig
// that trails the car. Also the two bombs: the carried one and the loose one that falls as a mine.

#include <string>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Prefab.h"
#include "game/vehicles/VehicleCamera.h"

namespace isle {
class BombRelease;
class Camera;
class RigidBody;
class Vehicle;
class VehicleCamera;
}  // namespace isle

namespace isle::bombdrive {

namespace layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
// Unseen walls that only the cars' spheres (on IgnoreRaycast) run into.
inline constexpr int CarFence = 10;
}  // namespace layers

namespace car {
inline constexpr float SphereRadius = 0.6f;
inline constexpr float SphereMass = 100.f;
inline constexpr float BombMass = 2.f;
inline constexpr float HolderHeight = 1.1f;  // above the sphere's centre: clear of it and of the roof
}  // namespace car

struct CarSpec {
    std::string name;       // the root's name; the vehicle and its events go by it
    std::string tag;        // "Player" for the people's cars, "Enemy" for the computer's
    MaterialRef paint;
    Vec3 start{0, 0, 0};    // on the ground
    bool human = false;     // reads the screen's pointer and keys
    bool withCamera = false;
    View view = View::Full;
};

struct Car {
    GameObject* root = nullptr;
    Vehicle* vehicle = nullptr;
    RigidBody* sphere = nullptr;
    BombRelease* release = nullptr;
    VehicleCamera* camera = nullptr;
    Camera* cam = nullptr;
    GameObject* rig = nullptr;
};

Car BuildCar(World& world, const CarSpec& build);

PrefabRef DriveBombPrefab();  // "Bomb": carried, thrown, bursts where it lands
PrefabRef MinePrefab();       // "Mine": falls from the sky and blows away a car that touches it

}  // namespace isle::bombdrive
