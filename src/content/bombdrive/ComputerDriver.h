#pragma once
// How to drive at a zone and when to let a bomb go, shared by the computer's drivers and the game's
// own player. The computer's driver works the car through the same controls a person has: a finger
// held down (driving, a bomb ready) and let go (the throw), and the steering. It plays fairly: it
// sees no more than where things are, aims with an error that shrinks with its skill, and waits a
// moment before pressing again.

#include <vector>

#include "engine/GameObject.h"

namespace isle {
class BombRelease;
class Vehicle;
}  // namespace isle

namespace isle::bombdrive {

struct DriveAim {
    float steer = 0;        // -1 (left) .. 1 (right)
    bool release = false;   // a bomb let go now lands in the zone
    bool reverse = false;   // the car is stuck against something: back off
    Vec3 landing{0, 0, 0};  // where a bomb let go now would land
};

// Where a bomb let go now from `holder` would come down on the ground, given the car's velocity
// and how much of it the throw adds (the release's push over one physics step).
Vec3 LandingPoint(Vec3 holder, Vec3 velocity, float throwFactor);
// Whether a bomb let go now from `holder` clears a fence of `fenceHalf` round `zone`, `fenceTop`
// high, on its way down: a low throw from far out clips the fence's top instead.
bool ClearsFence(Vec3 holder, Vec3 velocity, float throwFactor, Vec3 zone, float fenceHalf, float fenceTop);
// The push a bomb release gives, as a multiple of the car's velocity.
float ThrowFactor(const BombRelease& release, float bombMass);

// Steering towards `aim` and the release test against a square zone around `zone`. Mines close
// ahead (objects tagged "Mine" among `hazards`, up to `sight` units ahead) bend the steering away,
// as a driver's eye would.
DriveAim AimAt(const Vehicle& vehicle, const BombRelease& release, Vec3 aim, Vec3 zone, float zoneHalf,
               const std::vector<GameObject*>* hazards = nullptr, float sight = 8.f);

class ComputerDriver : public Component {
public:
    Ref<Vehicle> vehicle;
    Ref<BombRelease> release;
    // The zones it bombs (the people's); the nearest one is its target.
    std::vector<Ref<Transform>> zones;
    float zoneHalf = 4.5f;
    // 0..1: a weak driver aims wide and dawdles before pressing again.
    float skill = 0.5f;
    // Seconds after each throw that it drives on without letting the next bomb go: the level
    // table's way to field several rivals that drive well and still leave the player room to win.
    float rest = 0;

    void OnEnable() override;
    void Update() override;

    int throwsMade() const { return throws_; }

private:
    void NewAim();
    Transform* Target() const;

    std::vector<GameObject*> mines_;  // reused every frame
    Vec3 aimError_{0, 0, 0};
    float wait_ = 0;
    float stuck_ = 0;
    float reversing_ = 0;
    float held_ = 0;
    float rested_ = 0;
    bool holding_ = false;
    int throws_ = 0;
};

}  // namespace isle::bombdrive
