#pragma once
// Takes the runners from the pool and puts them side by side on the start line, z = -10.

#include <vector>

#include "framework/GameEvent.h"
#include "framework/SceneSingleton.h"

namespace isle {

class PlayerSpawnerControl : public SceneSingleton<PlayerSpawnerControl>, public EventListener<LevelEvent> {
public:
    int NumOfPlayers = 1;
    float XStart = -2;
    float XOffset = 0;
    std::vector<Ref<GameObject>> allPlayers;

    void Start() override;
    // Runs inside the bus's delivery. A rebuild hands every pooled object back, the runners with
    // them: each level start puts the runners that went back on the line again.
    void OnEvent(const LevelEvent& e) override;

    void CreatePlayers();

private:
    void Place(GameObject* runner, float x);
    bool created_ = false;
    EventSubscription<LevelEvent> events_{this};  // listens while enabled
};

}  // namespace isle
