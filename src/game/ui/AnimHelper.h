#pragma once
// On a runner's model: plays its victory animation when that runner is the first to arrive in a
// level, and when it takes a boost.

#include <string>

#include "engine/Animator.h"
#include "framework/GameEvent.h"

namespace isle {

class AnimHelper : public Component, public EventListener<GameEvent> {
public:
    Ref<Animator> anim;
    std::string VictoryAnim = "victory";
    bool hasWon = false;

    // Runs inside the bus's delivery; only sets an animator trigger.
    void OnEvent(const GameEvent& e) override;

    // The runner's name: its model's root object.
    const std::string& RunnerName() const;

private:
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
