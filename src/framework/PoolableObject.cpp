/*
 * Times a spawned object's return to the pool, and gates damage by a spell of invincibility.
 * TriggerOnSpawnComplete starts the routine that deactivates the object.
 */
#include "framework/PoolableObject.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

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

bool Health::Invulnerable() const { return Time::GameTime() < invincibleUntil_; }

bool Health::Damage(float amount, float invincibility) {
    if (IsDead() || Invulnerable()) return false;
    Damage(amount);
    // The window opens after the hit, so the hit itself counts.
    if (invincibility > 0) invincibleUntil_ = Time::GameTime() + invincibility;
    return true;
}

}  // namespace isle
