#pragma once
// In a boss level: shows the level score on a label in the world and sets off a bomb at the win.

#include "engine/TextLabel.h"
#include "framework/GameEvent.h"

namespace isle {

class ExlpodeMe;

class BossHelper : public Component, public EventListener<GameEvent> {
public:
    Ref<ExlpodeMe> expldScr;
    Ref<TextLabel> BossScore;

    BossHelper() { receivesFrameHooks_ = false; }
    // Runs inside the bus's delivery; sets off the bomb or starts the label's count.
    void OnEvent(const GameEvent& e) override;

private:
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
