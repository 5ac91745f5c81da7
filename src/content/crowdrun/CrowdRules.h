#pragma once
// The crowd run's scene glue: who wins and who loses, the field of each level (bots, rivals, the
// clock), bots parachuting in, and the camera over the player's crowd.

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/TextLabel.h"
#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"

namespace isle {
class AgentMove;
class BotCounter;
class ProgressBarWidget;
class TimerWithProgress;
}  // namespace isle

namespace isle::crowdrun {

inline constexpr const char* kSceneName = "CrowdRun";
// The mode's name wherever a player reads it: its menu card, the loading screen, its start screen.
inline constexpr const char* kTitle = "CROWD RUN";
// The crowd run's level reached, apart from the other modes'.
inline constexpr const char* kLevelKey = "MaxPassedLevel_CrowdRun";
inline constexpr const char* kPlayerId = "Player1";
inline constexpr int kBotLayer = 9;

// What the death screen says under its title, by how the level was lost.
inline constexpr const char* kSmallestReason = "smallest crowd when the round ended";
inline constexpr const char* kTakenReason = "your whole crowd was taken";

// Won when the clock ends with the player still in; lost when the player is eliminated. The
// eliminated player plays its death and leaves before the death screen, which says why: the
// smallest crowd at a round's end, or the crowd the player had gathered all taken.
class CrowdReferee : public Component, public EventListener<GameEvent> {
public:
    Ref<GameObject> player;
    Ref<FeedbackPlayer> playerDeath;
    Ref<TextLabel> lossReason;  // the death screen's line under its title
    // The eliminated player's leader leaves (and the level is lost) this long after its death.
    float leaveDelay = 1.5f;

    // Runs inside the bus's delivery; raises the level's end a moment later.
    void OnEvent(const GameEvent& e) override;
    // Keeps the biggest crowd the player has had in the level.
    void LateUpdate() override;

    bool playerOut() const { return playerOut_; }
    bool playing() const { return playing_; }

private:
    int PlayerCrowd() const;
    void Decide(bool won);
    Routine PlayerLeaves();
    bool playerOut_ = false;
    bool playing_ = false;
    bool decided_ = false;
    int biggestCrowd_ = 0;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

// Lays out each level's field once the builder has laid out its arena: the player at its start,
// the level's rivals and free bots on the mesh, the ranking bars of those in, and the clock; during
// play, bots parachute in.
class CrowdLevelSetup : public Component, public EventListener<GameEvent> {
public:
    Ref<GameObject> player;
    Ref<ProgressBarWidget> playerBar;
    std::vector<Ref<ProgressBarWidget>> rivalBars;
    Ref<TimerWithProgress> timer;
    // The ranking's rows, kept off the start screen (under its title on a tall screen, and all at
    // nought before play) and shown once play starts.
    Ref<GameObject> ranking;
    std::vector<std::vector<Ref<Transform>>> levelPoints;  // per level
    Ref<Transform> botsRoot;

    // Runs inside the bus's delivery; builds the field of the level just laid out.
    void OnEvent(const GameEvent& e) override;

    const std::vector<Ref<AgentMove>>& Bots() const { return bots_; }
    const std::vector<Ref<GameObject>>& Rivals() const { return rivals_; }
    int LevelIndex() const { return level_; }
    int BotsThisLevel() const;

private:
    void BuildField();
    void ClearField();
    AgentMove* SpawnBot(Vec3 at, bool parachute);
    // A parachuting bot made with the level, asleep, woken when its drop comes: a drop builds nothing.
    AgentMove* WakeDropBot(Vec3 at);
    bool RandomMeshPoint(float half, Vec3& out);
    bool NearMeshPoint(Vec3 centre, Vec3& out);
    Routine Drops(int count, float every, int build);

    std::vector<Ref<AgentMove>> bots_;
    std::vector<Ref<GameObject>> sleepingDrops_;  // the level's drops not yet fallen, next one last
    std::vector<Ref<GameObject>> rivals_;
    int level_ = 0;
    int build_ = 0;  // ends the drops of a level left behind
    bool playing_ = false;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

// A bot falling under its parachute becomes a walking bot when it touches the ground.
class ParachuteLanding : public Component {
public:
    Ref<GameObject> chute;
    float groundY = 0;
    void FixedUpdate() override;
    bool landed() const { return landed_; }

private:
    bool landed_ = false;
};

// Keeps the camera over the player's crowd, a little higher as the crowd grows.
class CrowdCamera : public Component {
public:
    Ref<Transform> target;
    Ref<BotCounter> counter;
    Ref<GameObject> ground;  // the arena's floor, tagged "Ground" (found when not set)
    Vec3 offset{0, 17, -12};
    void LateUpdate() override;
};

// A rival's level logic: every half second it reads its cone of vision and, seeing a free bot or
// one of a smaller crowd, turns its walk towards the nearest; otherwise it keeps to its patrol.
class RivalHunter : public Component {
public:
    float every = 0.5f;
    void Start() override;

private:
    Routine Hunt();
};

// Turns a dragged leader towards where it goes.
class FaceMotion : public Component {
public:
    void LateUpdate() override;

private:
    Vec3 last_{0, 0, 0};
    bool has_ = false;
};

}  // namespace isle::crowdrun
