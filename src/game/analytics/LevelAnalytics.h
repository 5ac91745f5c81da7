#pragma once
// Turns the level flow into progression reports: a start on "SectionStart", then one result for
// the level: complete on ("SectionCompleted", "Player"), fail on ("GameOver", "Player") or a
// "GameOver" naming nobody. A "GameOver" naming another runner is about that runner, not the
// level. A "SectionCompleted" naming nobody (a clock that ran out, a run that reached its end) is
// the level's result only when nothing decides the level in the same frame; the timed modes
// decide it at once, so a lost timed level is a fail, not a complete. What follows the level's
// result until the next start is not reported again.

#include <memory>
#include <string>

#include "framework/GameEvent.h"
#include "game/analytics/AnalyticsClients.h"

namespace isle {

class LevelAnalytics : public Component, public EventListener<GameEvent> {
public:
    // None: the outbox of the current data folder.
    std::shared_ptr<ProgressClient> client;

    void Awake() override;
    // Reports an undecided completion of this frame as complete.
    void LateUpdate() override;
    // Runs inside the bus's delivery; reads the level number as it is at that moment.
    void OnEvent(const GameEvent& e) override;

    // "Level " and the zero-based number of the current level.
    static std::string ProgressionName();

private:
    void Result(ProgressionStatus status, std::string progression);

    EventSubscription<GameEvent> events_{this};  // listens while enabled
    bool decided_ = false;  // the current level's result is reported
    bool pending_ = false;  // a completion naming nobody waits for the frame's end
    std::string pendingName_;
};

}  // namespace isle
