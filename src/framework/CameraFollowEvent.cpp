/*
 * Fills a camera-follow record from its arguments and raises it on the event bus.
 */
#include "framework/CameraFollowEvent.h"

#include "framework/Character.h"

namespace isle {

void CameraFollowEvent::Trigger(CameraFollowEventTypes type, Character* character) {
    CameraFollowEvent e;
    e.EventType = type;
    e.TargetCharacter = character;
    EventRaise(e);
}

}  // namespace isle
