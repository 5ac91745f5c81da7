#pragma once
// What the characters that patrol a circuit on the navigation mesh share: the round of points (their
// own or the level builder's), setting off and stopping, and going on to the next point once near
// the current one. The crowd run's free bots and the elimination rounds' opponents are made of it.

#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"

namespace isle {

class NavMeshAgent;

class PatrolMover : public Component {
public:
    Ref<Animator> Anim;
    std::vector<Ref<Transform>> PatrollPoints;
    bool RandomWalk = true;

    void SetNewDestination(const Vec3& point);
    void GotoNextPoint();
    void StopPatrolling();
    bool IsPatrolling() const { return isPatrolling; }
    int DestPoint() const { return destPoint; }

protected:
    // Sets off on the round: brakes off, walking (and running, for movers that run their round),
    // toward the next point.
    void Patrol(bool running);
    // Every `everyFrames` frames of patrolling, a mover within 2 of its point goes on to the next;
    // with `waitForPath`, not while its path is still being worked out.
    Routine ArrivalCheck(int everyFrames, bool waitForPath);
    NavMeshAgent* Agent();

    int destPoint = 0;
    Ref<NavMeshAgent> agent;
    bool isPatrolling = true;
};

namespace patrol {
// A circuit's points are within this distance of the mover when it goes on to the next.
inline constexpr float kArrivedWithin = 2;
}  // namespace patrol

}  // namespace isle
