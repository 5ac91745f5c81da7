#pragma once
// The crown over a competitor's model: shown while that competitor leads the ranking.

#include <string>

#include "engine/GameObject.h"
#include "framework/GameEvent.h"

namespace isle {

class CrownCntrl : public Component, public EventListener<GameEvent> {
public:
    Ref<GameObject> Crown;
    std::string PlName = "Player1";

    void Start() override;
    // Runs inside the bus's delivery; only switches the crown.
    void OnEvent(const GameEvent& e) override;

private:
    void SetCrown(bool on);
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
