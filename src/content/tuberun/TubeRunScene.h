#pragma once
// The tube race: the player and three rivals run down a track of walls, bars and gaps, stacking
// tubes to climb over them; a clock eliminates the last runner at the end of each round.

#include <string>

#include "engine/Component.h"
#include "framework/GameEvent.h"

namespace isle {
class World;
class TimerWithProgress;
class EliminateScript;
class TextLabel;
class GameObject;
}  // namespace isle

namespace isle::tuberun {

inline constexpr const char* kSceneName = "TubeRun";
// The mode's name wherever a player reads it: its menu card, the loading screen, its start screen.
inline constexpr const char* kTitle = "TUBE RUN";
inline constexpr const char* kLevelKey = "MaxPassedLevel_TubeRun";

void BuildTubeRunScene(World& world);
// The player's place in the ranking, 1 for first (0 without a ranking).
int PlayerPlace();

// The level plan at work: each level's speed, rivals' stacks and clock; the ranking asked to look
// again several times a second while the runners run; the rounds stopped once the level is decided;
// the death screen saying why.
class RaceDirector : public Component, public EventListener<GameEvent> {
public:
    Ref<TimerWithProgress> timer;
    Ref<EliminateScript> eliminate;
    Ref<TextLabel> deathTitle;
    Ref<TextLabel> deathReason;
    Ref<TextLabel> levelTitle;
    Ref<GameObject> hint;
    float rankEvery = 0.25f;

    void Start() override;
    void Update() override;
    // Runs inside the bus's delivery; may raise "CHECKPOS".
    void OnEvent(const GameEvent& e) override;

    bool playing() const { return playing_; }
    // The table entry the current level is built from.
    int LevelIndex() const;

private:
    void ApplyLevel();
    void EndRounds();
    bool playing_ = false;
    bool decided_ = false;
    float sinceRank_ = 0;
    enum class Cause { None, Knocked, Eliminated, Beaten } cause_ = Cause::None;
    EventSubscription<GameEvent> events_{this};
};

// Keeps the camera behind and above the player's runner, looking down the track, rising with the
// stack so the next obstacle stays in sight.
class RunnerCamera : public Component {
public:
    Ref<Transform> target;  // the runner named "Player" when unset
    Vec3 offset{0, 6.5f, -10.5f};
    Vec3 look{0, 1.5f, 9};
    float smooth = 6;
    // Every lane and the names over its runner stay in view in a narrow (phone) window: the lens
    // widens up to maxFieldOfView, then the camera steps back.
    float fieldOfView = 62;
    float maxFieldOfView = 70;
    float laneHalfWidth = 4.2f;
    void LateUpdate() override;
};

}  // namespace isle::tuberun
