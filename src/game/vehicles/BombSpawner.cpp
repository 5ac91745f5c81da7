/*
 * Checks every frame whether the drawn interval has passed since the last spawn, then takes an
 * object from the pool by tag, places it, activates it and draws the next interval. The timestamp
 * moves only after a successful spawn, so an empty pool leaves the spawn due.
 */
#include "game/vehicles/BombSpawner.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "framework/PoolableObject.h"
#include "game/core/ObjectPooler.h"

namespace isle {

void BombSpawner::Start() { Initialization(); }
void BombSpawner::Initialization() { DetermineNextFrequency(); }


void BombSpawner::OnEvent(const GameEvent& e) {
    if (!e.Is(events::SectionStart)) return;
    Debug::LogDebug("START BOMB NOW");
    TurnSpawnOn();
}

void BombSpawner::DetermineNextFrequency() { _nextFrequency = Random::Range(MinFrequency, MaxFrequency); }

void BombSpawner::Update() {
    // The timestamp begins at 0, so the first wait counts from game time zero: with game time
    // already at 30 and an interval of 1, the first update spawns.
    if (CanSpawn && Time::GameTime() - _lastSpawnTimestamp > _nextFrequency) Spawn();
}

void BombSpawner::Spawn() {
    ObjectPooler* pool = ObjectPooler::SharedInstance.Get();
    GameObject* go = pool ? pool->GetPooledObjectByTag(SpawnObjTag) : nullptr;
    if (!go) return;  // the next frame tries again
    auto* poolable = go->GetComponent<PoolableObject>();
    if (!poolable) {
        // Told once: the next frames try again and would say the same each time.
        if (!reportedNoPoolable_)
            Debug::LogError(gameObject()->name +
                            " is trying to spawn objects that don't have a PoolableObject component.");
        reportedNoPoolable_ = true;
        return;
    }
    go->transform()->SetPosition(transform()->Position());
    go->SetActive(true);
    poolable->TriggerOnSpawnComplete();
    if (auto* health = go->GetComponent<Health>()) health->Revive();
    _lastSpawnTimestamp = Time::GameTime();
    DetermineNextFrequency();
}

}  // namespace isle
