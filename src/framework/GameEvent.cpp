#include "framework/GameEvent.h"

namespace isle {

// Each record is made in place, without filling the room its texts do not use.
void GameEvent::Trigger(GameEventId newName) {
    GameEvent e;
    e.EventName = newName;
    EventRaise(e);
}

void GameEvent::Trigger(GameEventId newName, std::string_view newValue) {
    GameEvent e;
    e.EventName = newName;
    e.EventValue.emplace(newValue);
    EventRaise(e);
}

void GameEvent::Trigger(GameEventId newName, const Vec3& newPos) {
    GameEvent e;
    e.EventName = newName;
    e.EventPos = newPos;
    EventRaise(e);
}

void LevelEvent::Trigger(LevelEventTypes type, GameObject* origin) {
    LevelEvent e;
    e.EventType = type;
    e.OriginCharacter = origin;
    EventRaise(e);
}

void PointsEvent::Trigger(PointsMethods method, int points) { EventRaise(PointsEvent{method, points}); }

}  // namespace isle
