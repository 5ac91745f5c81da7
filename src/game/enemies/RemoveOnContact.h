#pragma once
// A pickup or a snatcher: touched by a part of a player's or an opponent's object, it either takes
// itself away or, a second later, sends the touching part back to the pool.

#include "engine/GameObject.h"

namespace isle {

enum class RemoveMe { myself = 0, other = 1 };

class RemoveOnContact : public Component {
public:
    RemoveMe removeMe = RemoveMe::myself;

    void OnTriggerEnter(Collider* other) override;

private:
    Routine ReturnLater(Ref<GameObject> part);
};

}  // namespace isle
