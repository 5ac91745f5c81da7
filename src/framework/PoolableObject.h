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

// Life points of a spawned object or a character; a spawner revives it to full when it comes out of
// the pool. A touch that damages it may leave it invincible for a moment.
class Health : public Component {
public:
    float MaximumHealth = 1;
    float CurrentHealth = 1;

    void Revive() {
        CurrentHealth = MaximumHealth;
        invincibleUntil_ = 0;
    }
    void Damage(float amount) { CurrentHealth = CurrentHealth > amount ? CurrentHealth - amount : 0; }
    // Damage that leaves it untouchable for `invincibility` seconds of game time; none while it is.
    // False when nothing was taken.
    bool Damage(float amount, float invincibility);
    bool Invulnerable() const;
    bool IsDead() const { return CurrentHealth <= 0; }

private:
    double invincibleUntil_ = 0;
};

}  // namespace isle
