#pragma once
// The mark the player's row fills toward on a random level: the enemies standing on the first
// island the level drew, as clearing that island wins the level. The table's figure for a random
// level cannot know which island comes first, so a row could ask for more points than the island
// gives, or fill before it is cleared.

#include "framework/GameEvent.h"
#include "framework/SceneSingleton.h"

namespace isle::throwrace {

class PlayerMark : public SceneSingleton<PlayerMark>, public GameEventListener {
public:
    // Runs inside the bus's delivery when a level has been laid out; only sets the level's mark.
    void OnEvent(const GameEvent& e) override;

private:
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle::throwrace
