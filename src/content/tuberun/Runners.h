#pragma once
// The runners of the tube race and their tubes. A runner is a root that moves (named after the
// runner, tagged "Player"), a stack of tubes with its base, and a character riding on top: a body
// that falls onto the top tube, a hit box, and a figure of bones that runs by its feet's targets
// and falls as a ragdoll. Every part of a runner is tagged "Player", so runners never end each
// other's runs and a tube never knocks its own neighbours out.

#include <string>

#include "engine/Prefab.h"
#include "framework/GameEvent.h"

namespace isle::tuberun {

inline constexpr const char* kTubeName = "Tube";
inline constexpr float kTubeHeight = 0.5f;

struct RunnerLook {
    std::string name;      // the runner name: "Player" for the player's
    std::string rankId;    // its ranking bar: "Player1" for the player's
    int cloth = 0;         // index into the runner colours
    bool isAI = false;
};

const PrefabRef& TubePrefab();
PrefabRef RunnerPrefab(const RunnerLook& look);

// A tube knocked out of its stack: it stops being in the way, tumbles down and goes back to the
// pool, so knocked tubes never run the pool dry or trip the runners behind.
class LooseTube : public Component {
public:
    float lifetime = 1.6f;
    void OnEnable() override;
    void Update() override;

private:
    void SetColliders(bool on);
    bool loose_ = false;
    float age_ = 0;
    Vec3 velocity_{0, 0, 0};
};

// Closes the gaps an obstacle leaves in a stack: once the obstacle has passed, the tubes above a
// gap come down onto the ones below, and the character with them.
class StackSettle : public Component, public EventListener<GameEvent> {
public:
    Ref<Transform> parentTubes;
    float settleDelay = 0.3f;  // seconds after the last tube lost
    float fallSpeed = 7;

    void Update() override;
    // Runs inside the bus's delivery; only notes the time.
    void OnEvent(const GameEvent& e) override;

private:
    float sinceLost_ = 10;
    EventSubscription<GameEvent> events_{this};
};

// The figure's animator parameters follow the runner: running while it moves.
class RunnerAnimDriver : public Component {
public:
    void Update() override;
};

// A rival eliminated in a timed round leaves the track a moment later.
class LeaveWhenOut : public Component, public EventListener<GameEvent> {
public:
    std::string rankId;
    float delay = 1.2f;
    // Runs inside the bus's delivery; starts the leaving.
    void OnEvent(const GameEvent& e) override;
    Routine Leave();

private:
    EventSubscription<GameEvent> events_{this};
};

}  // namespace isle::tuberun
