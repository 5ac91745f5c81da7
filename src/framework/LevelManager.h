#pragma once
// The framework's level manager: announces the level start once when its scene starts and keeps
// the points total that the framework's own components add to.

#include "framework/GameEvent.h"
#include "framework/SceneSingleton.h"

namespace isle {

class LevelManager : public SceneSingleton<LevelManager>, public EventListener<PointsEvent> {
public:
    int Points = 0;

    void Start() override;
    // Runs inside the bus's delivery; Add and Set change the total, coins are the screens' business.
    void OnEvent(const PointsEvent& e) override;

private:
    EventSubscription<PointsEvent> points_{this};  // listens while enabled
};

}  // namespace isle
