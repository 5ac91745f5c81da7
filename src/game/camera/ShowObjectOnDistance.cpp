/*
 * Polls the distance between two transforms in an endless routine and switches an object by it.
 */
#include "game/camera/ShowObjectOnDistance.h"

#include "engine/World.h"

namespace isle {

void ShowObjectOnDistance::Start() {
    localTrans = Ref<Transform>(transform());
    if (!TargetPos)
        if (GameObject* player = world().FindWithTag("Player")) TargetPos = Ref<Transform>(player->transform());
    StartRoutine(CheckRoutine());
}

Routine ShowObjectOnDistance::CheckRoutine() {
    for (;;) {
        co_await Wait(checkEachSec);
        // Checked anew each round, so an unset reference skips that round without ending the
        // routine.
        if (!OjbetToShow || !TargetPos || !localTrans) continue;
        const float d = glm::distance(localTrans->Position(), TargetPos->Position());
        // Exactly at the limit counts as near and hides it.
        OjbetToShow->SetActive(d > ShowAtDistance);
    }
}

}  // namespace isle
