/*
 * Fills the start line once from the pool and, at each level start, puts back the runners that are
 * inactive. Both passes step x in the same way, so a runner returns to its own slot.
 */
#include "game/runner/PlayerSpawnerControl.h"

#include "engine/GameObject.h"
#include "game/core/ObjectPooler.h"

namespace isle {


void PlayerSpawnerControl::Start() { CreatePlayers(); }

void PlayerSpawnerControl::Place(GameObject* runner, float x) {
    // Without a parent the runner is a root object, and PlayerMove takes the runner's name from
    // its root.
    runner->transform()->SetParent(nullptr, true);
    runner->transform()->SetPosition({x, 0, -10});
    runner->SetActive(true);
}

void PlayerSpawnerControl::CreatePlayers() {
    if (created_) return;
    created_ = true;
    if (NumOfPlayers <= 0) return;
    ObjectPooler* pool = ObjectPooler::SharedInstance.Get();
    if (!pool) return;
    float x = XStart;
    for (int n = 0; n < NumOfPlayers; ++n) {
        if (n > 0) x += XOffset;
        GameObject* runner = pool->GetPooledObjectByTag("Player");
        if (!runner) break;
        Place(runner, x);
        allPlayers.emplace_back(runner);
    }
}

void PlayerSpawnerControl::OnEvent(const LevelEvent& e) {
    if (e.EventType != LevelEventTypes::LevelStart || !created_) return;
    float x = XStart;
    for (size_t n = 0; n < allPlayers.size(); ++n) {
        // x moves on past runners that are gone or still active, too: from -2 with an offset of 2,
        // the third stands at 2.
        if (n > 0) x += XOffset;
        GameObject* runner = allPlayers[n].Get();
        if (runner && !runner->activeInHierarchy()) Place(runner, x);
    }
}

}  // namespace isle
