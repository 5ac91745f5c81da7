/*
 * Spawns pooled objects like a plain timer, but each draw picks the next interval and the next
 * point together, so the point is known before the spawn happens. A level's start sets the range
 * for that level, draws anew and turns spawning on; its completion turns it off. A spawn that
 * finds no pool, point or free object leaves the timestamp alone and is tried again on the next
 * update.
 */
#include "game/vehicles/BombSpawnerMulti.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "framework/PoolableObject.h"
#include "game/core/MyGameManager.h"
#include "game/core/ObjectPooler.h"
#include "physics/RigidBody.h"

namespace isle {

void BombSpawnerMulti::Start() { Initialization(); }
void BombSpawnerMulti::Initialization() { DetermineNextFrequency(); }


void BombSpawnerMulti::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) {
        // The range is set before the draw, or the first interval would still come from the
        // previous level's range.
        IncreaseFreq();
        DetermineNextFrequency();
        TurnSpawnOn();
        if (PreSpawnOnInit) Spawn();
    } else if (e.Is(events::SectionCompleted)) {
        TurnSpawnOff();
    }
}

void BombSpawnerMulti::DetermineNextFrequency() {
    _nextFrequency = Random::Range(MinFrequency, MaxFrequency);
    // The last point is never drawn when there are several, as the designers' spawners always did.
    const int count = static_cast<int>(SpawnPoints.size());
    // With four points the draw is among 0, 1 and 2; a single point gives index 0. With no points
    // the reference is empty and Spawn does nothing.
    _nextPoint = count > 0 ? SpawnPoints[static_cast<size_t>(Random::Range(0, count - 1))] : Ref<Transform>();
}

void BombSpawnerMulti::IncreaseFreq() {
    const int level = MyGameManager::CurLevelNum;
    // Below level 5 the fields keep the designer's range; level 9 gives 4 to 6 seconds, level 10
    // gives 3 to 5.
    if (UseFixedSettings || level < 5) return;
    if (level <= 9) {
        MinFrequency = 4;
        MaxFrequency = 6;
    } else if (level <= 19) {
        MinFrequency = 3;
        MaxFrequency = 5;
    } else {
        MinFrequency = 2.5f;
        MaxFrequency = 4.5f;
    }
}

void BombSpawnerMulti::Update() {
    if (CanSpawn && MyGameManager::CurLevelNum >= SpawnStartAtLevel &&
        Time::GameTime() - _lastSpawnTimestamp > _nextFrequency)
        Spawn();
}

void BombSpawnerMulti::Spawn() {
    ObjectPooler* pool = ObjectPooler::SharedInstance.Get();
    if (!pool || !_nextPoint) return;
    GameObject* go = SearchMode == SearchPoolTag::Name ? pool->GetPooledObjectByName(SpawnObjTag)
                                                       : pool->GetPooledObjectByTag(SpawnObjTag);
    if (!go) return;
    const Vec3 at = _nextPoint->Position();
    go->transform()->SetPosition(at);
    if (auto* rb = go->GetComponent<RigidBody>()) {
        rb->SetPosition(at);
        // Out of the pool it starts still, not with the motion it went in with.
        rb->SetVelocity(Vector3::zero);
        rb->SetAngularVelocity(Vector3::zero);
    }
    go->SetActive(true);
    if (auto* health = go->GetComponent<Health>()) health->Revive();
    _lastSpawnTimestamp = Time::GameTime();
    DetermineNextFrequency();
}

}  // namespace isle
