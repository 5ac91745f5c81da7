#pragma once
// Turns the level flow into progression reports: started on "SectionStart", completed on
// "SectionCompleted" and failed on "GameOver", whatever their values.

#include <memory>

#include "framework/GameEvent.h"
#include "game/analytics/AnalyticsClients.h"

namespace isle {

class LevelAnalytics : public Component, public EventListener<GameEvent> {
public:
    LevelAnalytics() { receivesFrameHooks_ = false; }

    // None: the outbox of the current data folder.
    std::shared_ptr<ProgressClient> client;

    void Awake() override;
    // Runs inside the bus's delivery; reads the level number as it is at that moment.
    void OnEvent(const GameEvent& e) override;

    // "Level " and the zero-based number of the current level.
    static std::string ProgressionName();

private:
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
