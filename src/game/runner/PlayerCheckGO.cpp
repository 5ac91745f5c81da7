#include "game/runner/PlayerCheckGO.h"

#include "engine/Console.h"

namespace isle {

void PlayerCheckGO::Start() {
    if (feedBackDeath) feedBackDeath->Initialization(gameObject());
}

void PlayerCheckGO::OnEnable() { EventStartListening<GameEvent>(this); }
void PlayerCheckGO::OnDisable() { EventStopListening<GameEvent>(this); }

void PlayerCheckGO::OnEvent(GameEvent e) {
    if (!e.Is("ELEMINATE") || !e.HasValue(PlName)) return;
    Debug::Log("Player Death:");
    if (feedBackDeath) feedBackDeath->PlayFeedbacks();
    GameEvent::Trigger("GameOver", RunnerName);
}

}  // namespace isle
