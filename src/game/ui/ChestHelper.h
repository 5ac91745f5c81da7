#pragma once
// A reward chest: opens with a burst of coins when the level is won, closes when the camera resets.

#include "engine/Animator.h"
#include "engine/ParticleSystem.h"
#include "framework/GameEvent.h"

namespace isle {

class ChestHelper : public Component, public EventListener<GameEvent> {
public:
    Ref<Animator> chestAnim;
    Ref<ParticleSystem> coinParticle;

    ChestHelper() { receivesFrameHooks_ = false; }
    // Runs inside the bus's delivery; only sets a trigger and starts the coins.
    void OnEvent(const GameEvent& e) override;

private:
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
