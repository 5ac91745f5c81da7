#pragma once
// What a run tells people and tools: with event logging every raised game event as
// "EVENT <frame> <name> <value or ->", and every ended level as
// "LEVEL <level shown> <won|lost|ended> seconds=<game seconds> score=<player score>".
// After the asked number of levels it ends the run, or says it is done.
// The score is the game manager's player score, or what a mode that keeps none puts there
// instead (LevelScore): the tube race the player's place, the crowd run the crowd's size.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/World.h"
#include "framework/GameEvent.h"

namespace isle::autoplay {

// What a mode without a score of its own shows as the level's figure, read as the level ends.
class LevelScore : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    std::function<int()> read;
};

class RunReport : public Component, public EventListener<GameEvent> {
public:
    std::ostream* out = nullptr;
    bool logEvents = false;
    int levelsToPlay = 0;  // 0: no limit
    // false: after the asked levels the run goes on and finished() says so (the shell then takes
    // the player back to the menu for the next mode).
    bool quitWhenDone = true;
    // A level that ends in none of the three ways within this many game seconds stops the run.
    float stallSeconds = 600;

    int levelsEnded() const { return levelsEnded_; }
    bool stalled() const { return stalled_; }
    // The asked levels have ended and the last one's screen has had its moment.
    bool finished() const { return finished_; }

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    // Runs inside the bus's delivery; only prints and counts.
    void OnEvent(const GameEvent& e) override;

    // The level line for an ended level, as printed.
    static std::string LevelLine(int shown, std::string_view result, float seconds, int score);

private:
    void EndLevel(std::string_view result);

    bool levelOpen_ = false;
    bool undecided_ = false;  // a completion without a winner, waiting for the frame's end
    double undecidedAt_ = 0;
    int shownLevel_ = 0;
    double startedAt_ = 0;
    double lastEndAt_ = 0;
    int levelsEnded_ = 0;
    bool stalled_ = false;
    bool finished_ = false;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle::autoplay
