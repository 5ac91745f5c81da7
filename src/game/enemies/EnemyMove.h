#pragma once
// An opponent of the elimination rounds: it patrols its circuit on the navigation mesh from each
// level start to the level's end, and when the elimination names it, it plays its death and leaves.

#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"
#include "game/enemies/PatrolMover.h"

namespace isle {

class CrownCntrl;

class EnemyMove : public PatrolMover, public EventListener<GameEvent> {
public:
    Ref<FeedbackPlayer> feedBackDeath;

    void Start() override;
    // Runs inside the bus's delivery; starts and stops the patrol, and the elimination.
    void OnEvent(const GameEvent& e) override;

    // Runs its round.
    void StartPatrolling() { Patrol(true); }

private:
    Routine LeaveRoutine();

    Vec3 startingPos{0, 0, 0};
    Ref<CrownCntrl> crownCntrl;
    bool started_ = false;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
