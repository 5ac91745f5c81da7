#pragma once
// A drop that leaves a bonus where it lands: each time it hits the ground a pooled bonus appears
// on the spot, turned to face the player when the ground is an opponent's zone.

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "framework/FeedbackPlayer.h"

namespace isle {

class SpawnBonus : public Component {
public:
    PrefabRef bonusTemplate;
    Ref<FeedbackPlayer> CollisionFeedback;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace isle
