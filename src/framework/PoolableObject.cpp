#include "framework/PoolableObject.h"

#include "engine/GameObject.h"

namespace isle {

void PoolableObject::TriggerOnSpawnComplete() {
    spawned_ = true;
    if (LifeTime > 0) StartRoutine(DestroyAfter(LifeTime));
}

void PoolableObject::Destroy() { gameObject()->SetActive(false); }

Routine PoolableObject::DestroyAfter(float seconds) {
    co_await Wait(seconds);
    Destroy();
}

}  // namespace isle
