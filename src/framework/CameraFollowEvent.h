#pragma once
// The camera-follow notifications: set the character to follow, set the one to look at, start and
// stop following. Raised on the event bus like every other record; camera controllers obey them.

#include "engine/Object.h"
#include "framework/EventBus.h"

namespace isle {

class Character;

enum class CameraFollowEventTypes { SetTargetCharacter, SetLookAtTarget, StartFollowing, StopFollowing };

struct CameraFollowEvent {
    CameraFollowEventTypes EventType = CameraFollowEventTypes::StartFollowing;
    Ref<Character> TargetCharacter;

    static void Trigger(CameraFollowEventTypes type, Character* character = nullptr);
};

}  // namespace isle
