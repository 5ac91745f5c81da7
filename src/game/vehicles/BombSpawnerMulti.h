#pragma once
// Drops pooled objects (bombs by default) at one of several spawn points at random intervals while
// a level runs, from a given level on; the intervals shorten as the player gets further.

#include <string>
#include <vector>

#include "framework/GameEvent.h"
#include "game/core/SearchPoolTag.h"

namespace isle {

class BombSpawnerMulti : public Component, public EventListener<GameEvent> {
public:
    std::vector<Ref<Transform>> SpawnPoints;
    int SpawnStartAtLevel = 10;
    SearchPoolTag SearchMode = SearchPoolTag::Tag;
    std::string SpawnObjTag = "Bomb";
    bool PreSpawnOnInit = true;
    bool UseFixedSettings = false;
    bool CanSpawn = false;
    float MinFrequency = 1;
    float MaxFrequency = 1;

    void Start() override;
    void Update() override;
    // Runs inside the bus's delivery; may spawn at once.
    void OnEvent(const GameEvent& e) override;

    void Initialization();
    void ToggleSpawn() { CanSpawn = !CanSpawn; }
    void TurnSpawnOff() { CanSpawn = false; }
    void TurnSpawnOn() { CanSpawn = true; }
    void Spawn();
    void DetermineNextFrequency();
    void IncreaseFreq();

    float nextFrequency() const { return _nextFrequency; }
    Transform* nextPoint() const { return _nextPoint.Get(); }

private:
    double _lastSpawnTimestamp = 0;
    float _nextFrequency = 0;
    Ref<Transform> _nextPoint;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

// The same spawner, on from the first level.
class TimeSpawnerMulti : public BombSpawnerMulti {
public:
    TimeSpawnerMulti() { SpawnStartAtLevel = 0; }
};

}  // namespace isle
