#pragma once
// A section's goal: the first weapon of each thrower to pass through it since the level started
// moves that thrower on, one second later, through a game event naming it. Once the player has lost
// the level its goals count no more, as its enemies do not: a weapon still in the air moves nobody
// on under the lost screen.

#include <string>
#include <vector>

#include "engine/ActionList.h"
#include "engine/GameObject.h"
#include "framework/GameEvent.h"

namespace isle {

class FeedbackPlayer;

class DoActionOnEnterMM : public Component, public GameEventListener {
public:
    DoActionOnEnterMM() { receivesFrameHooks_ = false; }

    ActionList newEventEnter;
    ActionList newEventEnterWeapon;
    GameEventId TriggerEventName = events::SECTIONDONE;
    Ref<FeedbackPlayer> EnterFeedback;
    Ref<FeedbackPlayer> EnterFeedbackPlayer;
    std::vector<std::string> triggerdBy;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider* other) override;
    // Runs inside the bus's delivery.
    void OnEvent(const GameEvent& e) override;

private:
    Routine RaiseAfter(std::string throwerName, float seconds);
    bool levelLost_ = false;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
