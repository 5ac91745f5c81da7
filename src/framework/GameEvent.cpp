#include "framework/GameEvent.h"

namespace isle {

void GameEvent::Trigger(std::string_view newName) {
    GameEvent e;
    e.EventName = newName;
    EventRaise(e);
}

void GameEvent::Trigger(std::string_view newName, std::string_view newValue) {
    GameEvent e;
    e.EventName = newName;
    e.EventValue.emplace(newValue);
    EventRaise(e);
}

void GameEvent::Trigger(std::string_view newName, const Vec3& newPos) {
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
