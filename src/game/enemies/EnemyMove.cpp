#include "game/enemies/EnemyMove.h"

#include "engine/Console.h"
#include "game/enemies/PatrolCircuit.h"
#include "game/ui/CrownCntrl.h"

namespace isle {

void EnemyMove::Start() {
    Agent();
    crownCntrl = GetComponent<CrownCntrl>();
    if (!crownCntrl) crownCntrl = GetComponentInChildren<CrownCntrl>(true);
    if (!crownCntrl) Debug::LogWarning("Please set the CrownCntrl of " + gameObject()->name + ": it cannot be eliminated");
    patrol::FallBackToLevelPoints(PatrollPoints);
    if (feedBackDeath) feedBackDeath->Initialization(gameObject());
    startingPos = transform()->Position();
    started_ = true;
}

void EnemyMove::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) {
        // A level start before the first frame finds the start position where it stands.
        if (!started_) startingPos = transform()->Position();
        transform()->SetPosition(startingPos);
        // An opponent looks every hundredth frame whether it is near its point.
        StartRoutine(ArrivalCheck(100, false));
        StartPatrolling();
    } else if (e.Is(events::SectionCompleted)) {
        StopPatrolling();
    } else if (e.Is(events::ELEMINATE) && crownCntrl && e.HasValue(crownCntrl->PlName)) {
        if (Debug::DebugWanted()) Debug::LogDebug("Player Death:" + crownCntrl->PlName);
        StopPatrolling();
        if (feedBackDeath) feedBackDeath->PlayFeedbacks();
        StartRoutine(LeaveRoutine());
    }
}

Routine EnemyMove::LeaveRoutine() {
    co_await Wait(2.f);
    gameObject()->SetActive(false);
}

}  // namespace isle
