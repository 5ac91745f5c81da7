#pragma once
// Puts pooled objects (bombs by default) at its own place at random intervals, from the start of
// the scene; a level's start turns it on again.

#include <string>

#include "framework/GameEvent.h"

namespace isle {

class BombSpawner : public Component, public EventListener<GameEvent> {
public:
    std::string SpawnObjTag = "Bomb";
    bool CanSpawn = true;
    // Seconds between two spawns, drawn between these.
    float MinFrequency = 1;
    float MaxFrequency = 1;

    void Start() override;
    void Update() override;
    // Runs inside the bus's delivery; only switches spawning on.
    void OnEvent(const GameEvent& e) override;

    void Initialization();
    void ToggleSpawn() { CanSpawn = !CanSpawn; }
    void TurnSpawnOff() { CanSpawn = false; }
    void TurnSpawnOn() { CanSpawn = true; }
    void Spawn();
    void DetermineNextFrequency();

    float nextFrequency() const { return _nextFrequency; }

private:
    double _lastSpawnTimestamp = 0;
    float _nextFrequency = 0;
    bool reportedNoPoolable_ = false;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
