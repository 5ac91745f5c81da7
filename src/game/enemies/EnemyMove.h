#pragma once
// An opponent of the elimination rounds: it patrols its circuit on the navigation mesh from each
// level start to the level's end, and when the elimination names it, it plays its death and leaves.

#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"

namespace isle {

class CrownCntrl;
class NavMeshAgent;

class EnemyMove : public Component, public EventListener<GameEvent> {
public:
    Ref<Animator> Anim;
    std::vector<Ref<Transform>> PatrollPoints;
    bool RandomWalk = true;
    Ref<FeedbackPlayer> feedBackDeath;

    void Start() override;
    // Runs inside the bus's delivery; starts and stops the patrol, and the elimination.
    void OnEvent(const GameEvent& e) override;

    void SetNewDestination(const Vec3& point);
    void GotoNextPoint();
    void StartPatrolling();
    void StopPatrolling();
    bool IsPatrolling() const { return isPatrolling; }
    int DestPoint() const { return destPoint; }

private:
    Routine CheckRoutine();
    Routine LeaveRoutine();
    NavMeshAgent* Agent();

    int destPoint = 0;
    Ref<NavMeshAgent> agent;
    bool isPatrolling = true;
    Vec3 startingPos{0, 0, 0};
    Ref<CrownCntrl> crownCntrl;
    bool started_ = false;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
