/*
 * Answers an ELEMINATE carrying PlName by playing the death feedback and raising GameOver under
 * RunnerName; eliminations of other names are ignored.
 */
#include "game/runner/PlayerCheckGO.h"

#include "engine/Console.h"

namespace isle {

void PlayerCheckGO::Start() {
    if (feedBackDeath) feedBackDeath->Initialization(gameObject());
}


void PlayerCheckGO::OnEvent(const GameEvent& e) {
    if (!e.Is(events::ELEMINATE) || !e.HasValue(PlName)) return;
    Debug::LogDebug("Player Death:");
    if (feedBackDeath) feedBackDeath->PlayFeedbacks();
    GameEvent::Trigger(events::GameOver, RunnerName);
}

}  // namespace isle
