#pragma once
// A character of the scene (the player's or a computer's), the thing cameras follow.

#include <string>

#include "engine/GameObject.h"

namespace isle {

enum class CharacterTypes { Player, AI };

class Character : public Component {
public:
    Character() { receivesFrameHooks_ = false; }

    CharacterTypes CharacterType = CharacterTypes::Player;
    std::string PlayerID = "Player1";
    // The point cameras follow and look at; the character's own transform when not set.
    Ref<Transform> CameraTarget;

    Transform* CameraTargetOrSelf() const { return CameraTarget ? CameraTarget.Get() : transform(); }
};

}  // namespace isle
