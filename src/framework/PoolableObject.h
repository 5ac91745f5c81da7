#pragma once
// Marks a pooled object that spawners may put into the level. A spawner tells it when the spawn is
// complete; with a lifetime it then goes back to the pool (deactivates) by itself after that long.

#include "engine/Component.h"

namespace isle {

class PoolableObject : public Component {
public:
    // Seconds from the completed spawn until it switches itself off; 0 keeps it until returned.
    float LifeTime = 0;

    void TriggerOnSpawnComplete();
    void Destroy();
    bool spawnCompleted() const { return spawned_; }

    Routine DestroyAfter(float seconds);

protected:
    void OnDisable() override { spawned_ = false; }

private:
    bool spawned_ = false;
};

// Life points of a spawned object; a spawner revives it to full when it comes out of the pool.
class Health : public Component {
public:
    float MaximumHealth = 1;
    float CurrentHealth = 1;

    void Revive() { CurrentHealth = MaximumHealth; }
    void Damage(float amount) { CurrentHealth = CurrentHealth > amount ? CurrentHealth - amount : 0; }
    bool IsDead() const { return CurrentHealth <= 0; }
};

}  // namespace isle
