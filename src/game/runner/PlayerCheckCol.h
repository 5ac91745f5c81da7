#pragma once
// On a runner's character: the finish line ends its run with "CROSSEDLINE"; anything else it
// touches but another runner's part knocks it down as a ragdoll and ends its run with "GameOver".
// Only the first of the two counts until the next "SectionPrepare".

#include <string>
#include <vector>

#include "engine/TwoBoneIK.h"
#include "framework/GameEvent.h"
#include "game/enemies/RagdollScript.h"

namespace isle {

class PlayerCheckCol : public Component, public EventListener<GameEvent> {
public:
    Ref<RagdollScript> RagDoll;
    Ref<Transform> HeadRagDoll;
    std::vector<Ref<TwoBoneIK>> Iks;  // off while the character is a ragdoll

    // Runs inside the bus's delivery; revives the character.
    void OnEvent(const GameEvent& e) override;
    void OnTriggerEnter(Collider* other) override;

    const std::string& RunnerName() const;
    bool isDead = false;

private:
    void SetIks(bool on);
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
