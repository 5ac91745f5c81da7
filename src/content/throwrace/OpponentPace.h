#pragma once
// Sets how hard the opponents throw in the level being laid out, from the level table: the top of
// their strength range clears the enemies into the goal, so a higher top moves them along the
// islands faster and they race the player harder in later levels.

#include <vector>

#include "engine/Component.h"
#include "framework/GameEvent.h"
#include "framework/SceneSingleton.h"

namespace isle {
class WeaponScript;
}

namespace isle::throwrace {

// Marks a weapon template thrown by the opponents. A copy the pool makes during a level takes
// that level's strength as it is made, like the copies made before it.
class OpponentWeapon : public Component {
public:
    void Awake() override;
};

class OpponentPace : public SceneSingleton<OpponentPace>, public GameEventListener {
public:
    // Runs inside the bus's delivery when a level has been laid out; only sets weapon fields.
    void OnEvent(const GameEvent& e) override;

    // The strength range of the level at `levelIndex` (clamped to the table), applied to every
    // opponent weapon of the world, pooled ones included.
    void Apply(int levelIndex);
    // Gives one weapon the strength of the level last applied; before any, it keeps its own.
    void Pace(WeaponScript& weapon) const;

private:
    int levelIndex_ = -1;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
    std::vector<OpponentWeapon*> weapons_;       // reused at each level
};

}  // namespace isle::throwrace
