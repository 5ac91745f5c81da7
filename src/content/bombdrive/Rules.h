#pragma once
// The small pieces that make the bomb drive a game: the referee that turns the clock's end into a
// won or lost level, the level set-up from the table, and the props' and pickups' own behaviour.

#include <vector>

#include "engine/GameObject.h"
#include "framework/GameEvent.h"

namespace isle {
class BombSpawnerMulti;
class Camera;
class Joystick;
class RectTransform;
class TextLabel;
class MoveObstacle;
class TimerWithProgress;
class Vehicle;
class VehicleCamera;
}  // namespace isle

namespace isle::bombdrive {

class ComputerDriver;

// The settings key of how many people play at this screen (1 or 2).
inline constexpr const char* LocalPlayers_PPK = "BombDrive_LocalPlayers";

// The clock ends a level without a winner; the scores decide: more points than the opponents wins
// the level, a draw or fewer loses it. The result goes out as the shared level flow's events.
class DriveReferee : public Component, public EventListener<GameEvent> {
public:
    // Runs inside the bus's delivery; raises the level's result from inside the clock's completion.
    void OnEvent(const GameEvent& e) override;

    bool playing() const { return open_; }
    int decided() const { return decided_; }  // levels decided so far

private:
    bool open_ = false;
    int decided_ = 0;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

// A person's car driven from that person's own stick: held, the car drives and readies its bomb;
// let go, the bomb flies; the stick's sideways lean steers. Two people at one screen each have
// one, so neither's thumb drives the other's car.
class StickDriver : public Component {
public:
    Ref<Vehicle> vehicle;
    Ref<Joystick> stick;
    void Update() override;
    void OnDisable() override;
};

// Lays out each level from the table when the level starts: opponents and their zones, hazards,
// how often things fall, the clock, and the split screen for a second person.
class DriveLevelSetup : public Component, public EventListener<GameEvent>, public EventListener<LevelEvent> {
public:
    struct Opponent {
        Ref<GameObject> root;
        Ref<GameObject> zone;
        Ref<ComputerDriver> driver;
    };
    struct Local {
        Ref<GameObject> root;
        Ref<Vehicle> vehicle;
        Ref<VehicleCamera> camera;
        Ref<Joystick> stick;           // the person's on-screen stick
        Ref<StickDriver> stickDriver;  // drives the car from that stick on a split screen
        Ref<TextLabel> name;           // the person's name on the score board
        Ref<RectTransform> jump;       // the person's JUMP button
    };
    std::vector<Opponent> opponents;
    std::vector<Local> locals;  // the people's cars, the first one the screen's
    std::vector<Ref<MoveObstacle>> movers;
    Ref<GameObject> snatcher;
    Ref<BombSpawnerMulti> mines;
    Ref<BombSpawnerMulti> drops;
    Ref<TimerWithProgress> timer;
    std::vector<Ref<TextLabel>> playersCaptions;  // "1 PLAYER" or "2 PLAYERS", on the players switches

    void Awake() override;
    void Start() override;
    // Runs inside the bus's delivery; lays the level out or brings the cameras onto their cars.
    void OnEvent(const GameEvent& e) override;
    void OnEvent(const LevelEvent& e) override;

    // Lays out the current level now.
    void Apply();
    // One or two people at this screen: the second car and the split views come and go; stored.
    void SetLocalPlayers(int count);
    int localPlayers() const { return localPlayers_; }

private:
    void ApplyViews();
    void SnapCameras();
    int localPlayers_ = 1;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
    EventSubscription<LevelEvent> levels_{this};
};

// Sends a loose prop flying when the car's sphere runs into it.
class KickProps : public Component {
public:
    void OnCollisionEnter(const Collision& c) override;
};

// A thrown bomb that lands nowhere goes back to the pool after a while; out of the pool it rides
// as a kinematic body again.
class BombFuse : public Component {
public:
    float lifeTime = 4;
    void OnEnable() override;
    void Update() override;

private:
    float age_ = 0;
};

// A mine blows away the car that runs into it.
class Knockback : public Component {
public:
    float impulse = 1100;
    float radius = 5;
    void OnEnable() override;
    void OnCollisionEnter(const Collision& c) override;
};

// A star: a point for whoever picks it up, the people's side or the computer's.
class StarPoint : public Component {
public:
    void OnTriggerEnter(Collider* other) override;
};

// A bonus crate breaks as it lands (after it has left its bonus).
class BreakOnGround : public Component {
public:
    void OnCollisionEnter(const Collision& c) override;
};

// Turns about the vertical, for turrets and stars.
class Spin : public Component {
public:
    float degreesPerSecond = 90;
    void Update() override;
};

}  // namespace isle::bombdrive
