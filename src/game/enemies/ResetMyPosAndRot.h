#pragma once
// Puts every body below it back where it stood at the start whenever a level is prepared.

#include <vector>

#include "engine/GameObject.h"
#include "framework/GameEvent.h"

namespace isle {

class RigidBody;

class ResetMyPosAndRot : public Component, public EventListener<GameEvent> {
public:
    bool IsKinematicAfterReset = true;

    void Start() override;
    // Runs inside the bus's delivery; only moves bodies.
    void OnEvent(const GameEvent& e) override;

    void ResetAll();
    size_t recorded() const { return bodies.size(); }

private:
    std::vector<Ref<RigidBody>> bodies;
    std::vector<Vec3> positions;  // local
    std::vector<Quat> rotations;  // world
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
