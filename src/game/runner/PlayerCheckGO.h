#pragma once
// Turns a runner's elimination in the timed rounds into the end of its run: "ELEMINATE" naming its
// ranking identifier raises "GameOver" for its runner. By default the player: "Player1" is
// answered with ("GameOver", "Player").

#include <string>

#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"

namespace isle {

class PlayerCheckGO : public Component, public EventListener<GameEvent> {
public:
    Ref<FeedbackPlayer> feedBackDeath;
    // A computer runner answers to its own bar's identifier with its own runner name, so an
    // eliminated rival stops instead of running on to a finish it can no longer win.
    std::string PlName = "Player1";
    std::string RunnerName = "Player";

    void Start() override;
    // Runs inside the bus's delivery; raises "GameOver".
    void OnEvent(const GameEvent& e) override;

private:
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
