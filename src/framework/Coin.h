#pragma once
// A collectable that adds coins when the player touches it, then hides until it is placed again.

#include "engine/Component.h"
#include "framework/FeedbackPlayer.h"

namespace isle {

class Coin : public Component {
public:
    int PointsToAdd = 1;
    // Played where the coin was when it is taken; it must live outside the coin, which hides.
    Ref<FeedbackPlayer> PickUpFeedback;

    void OnTriggerEnter(Collider* other) override;
    // The player (an object tagged "Player", or a part of one) takes the coin; anyone else is ignored.
    // Something thrown by the player takes it for the player: pass the thrower.
    bool PickUp(GameObject* picker);
};

}  // namespace isle
