/*
 * Builds each record for one synchronous raise; every listener has run by the time Trigger
 * returns.
 */
#include "framework/GameEvent.h"

namespace isle {

void LevelEvent::Trigger(LevelEventTypes type, GameObject* origin) {
    LevelEvent e;
    e.EventType = type;
    e.OriginCharacter = origin;
    EventRaise(e);
}

void PointsEvent::Trigger(PointsMethods method, int points) { EventRaise(PointsEvent{method, points}); }

}  // namespace isle
