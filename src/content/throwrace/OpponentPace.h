#pragma once
// Sets how hard the opponents throw in the level being laid out, from the level table: the top of
// their strength range clears the enemies into the goal, so a higher top moves them along the
// islands faster and they race the player harder in later levels.

#include <vector>

#include "engine/Component.h"
#include "framework/GameEvent.h"

namespace isle::throwrace {

// Marks a weapon template thrown by the opponents.
class OpponentWeapon : public Component {};

class OpponentPace : public Component, public GameEventListener {
public:
    // Runs inside the bus's delivery when a level has been laid out; only sets weapon fields.
    void OnEvent(const GameEvent& e) override;

    // The strength range of the level at `levelIndex` (clamped to the table), applied to every
    // opponent weapon of the world, pooled ones included.
    void Apply(int levelIndex);

private:
    EventSubscription<GameEvent> events_{this};  // listens while enabled
    std::vector<OpponentWeapon*> weapons_;       // reused at each level
};

}  // namespace isle::throwrace
