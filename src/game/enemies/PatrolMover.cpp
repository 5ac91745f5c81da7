/*
 * Drives a navigation agent round a circuit: Patrol releases it towards a point, ArrivalCheck
 * sends it on when near, and StopPatrolling holds it. The check is a routine that derived classes
 * start; it reads isPatrolling, so it idles through a stop and carries on afterwards.
 */
#include "game/enemies/PatrolMover.h"

#include "game/enemies/PatrolCircuit.h"
#include "navigation/NavMeshAgent.h"

namespace isle {

// Looked up on first use, so a patrol can begin before Start; without an agent the result is null.
NavMeshAgent* PatrolMover::Agent() {
    if (!agent) agent = GetComponent<NavMeshAgent>();
    return agent.Get();
}

void PatrolMover::SetNewDestination(const Vec3& point) {
    if (NavMeshAgent* a = Agent()) a->SetDestination(point);
}

void PatrolMover::GotoNextPoint() { patrol::GotoNextPoint(PatrollPoints, RandomWalk, destPoint, Agent()); }

void PatrolMover::Patrol(bool running) {
    isPatrolling = true;
    if (NavMeshAgent* a = Agent()) {
        a->SetStopped(false);
        a->autoBraking = false;
    }
    if (Anim) {
        Anim->SetBool("Walking", true);
        Anim->SetBool("Running", running);
    }
    GotoNextPoint();
}

void PatrolMover::StopPatrolling() {
    isPatrolling = false;
    if (NavMeshAgent* a = Agent()) {
        a->autoBraking = true;
        a->SetStopped(true);
    }
}

Routine PatrolMover::ArrivalCheck(int everyFrames, bool waitForPath) {
    int frames = 0;
    while (true) {
        co_await NextFrame();
        if (!isPatrolling) continue;
        // Only patrolling frames count: with everyFrames at 100, the distance is tested on the
        // 100th, then the 200th.
        if (++frames < everyFrames) continue;
        frames = 0;
        NavMeshAgent* a = Agent();
        if (a && !(waitForPath && a->pathPending()) && a->remainingDistance() < patrol::kArrivedWithin) GotoNextPoint();
    }
}

}  // namespace isle
