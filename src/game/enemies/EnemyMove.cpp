#include "game/enemies/EnemyMove.h"

#include "engine/Console.h"
#include "game/enemies/PatrolCircuit.h"
#include "game/ui/CrownCntrl.h"
#include "navigation/NavMeshAgent.h"

namespace isle {

void EnemyMove::Start() {
    agent = GetComponent<NavMeshAgent>();
    crownCntrl = GetComponent<CrownCntrl>();
    if (!crownCntrl) crownCntrl = GetComponentInChildren<CrownCntrl>(true);
    if (!crownCntrl) Debug::LogWarning("Please set the CrownCntrl of " + gameObject()->name + ": it cannot be eliminated");
    patrol::FallBackToLevelPoints(PatrollPoints);
    if (feedBackDeath) feedBackDeath->Initialization(gameObject());
    startingPos = transform()->Position();
    started_ = true;
}

NavMeshAgent* EnemyMove::Agent() {
    if (!agent) agent = GetComponent<NavMeshAgent>();
    return agent.Get();
}

void EnemyMove::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) {
        // A level start before the first frame finds the start position where it stands.
        if (!started_) startingPos = transform()->Position();
        transform()->SetPosition(startingPos);
        StartRoutine(CheckRoutine());
        StartPatrolling();
    } else if (e.Is(events::SectionCompleted)) {
        StopPatrolling();
    } else if (e.Is(events::ELEMINATE) && crownCntrl && e.HasValue(crownCntrl->PlName)) {
        Debug::Log("Player Death:" + crownCntrl->PlName);
        StopPatrolling();
        if (feedBackDeath) feedBackDeath->PlayFeedbacks();
        StartRoutine(LeaveRoutine());
    }
}

void EnemyMove::SetNewDestination(const Vec3& point) {
    if (NavMeshAgent* a = Agent()) a->SetDestination(point);
}

void EnemyMove::GotoNextPoint() { patrol::GotoNextPoint(PatrollPoints, RandomWalk, destPoint, Agent()); }

void EnemyMove::StartPatrolling() {
    isPatrolling = true;
    if (NavMeshAgent* a = Agent()) {
        a->SetStopped(false);
        a->autoBraking = false;
    }
    if (Anim) {
        Anim->SetBool("Walking", true);
        Anim->SetBool("Running", true);
    }
    GotoNextPoint();
}

void EnemyMove::StopPatrolling() {
    isPatrolling = false;
    if (NavMeshAgent* a = Agent()) {
        a->autoBraking = true;
        a->SetStopped(true);
    }
}

Routine EnemyMove::CheckRoutine() {
    int frames = 0;
    while (true) {
        co_await NextFrame();
        if (!isPatrolling) continue;
        if (++frames < 100) continue;
        frames = 0;
        NavMeshAgent* a = Agent();
        if (a && a->remainingDistance() < 2) GotoNextPoint();
    }
}

Routine EnemyMove::LeaveRoutine() {
    co_await Wait(2.f);
    gameObject()->SetActive(false);
}

}  // namespace isle
