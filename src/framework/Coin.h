#pragma once
// A collectable that adds coins when the player touches it, then hides until it is placed again.

#include "engine/Component.h"

namespace isle {

class Coin : public Component {
public:
    int PointsToAdd = 1;

    void OnTriggerEnter(Collider* other) override;
    // The player (an object tagged "Player", or a part of one) takes the coin; anyone else is ignored.
    bool PickUp(GameObject* picker);
};

}  // namespace isle
