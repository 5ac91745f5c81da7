#include "framework/GameEvent.h"

namespace isle {

void GameEvent::Trigger(GameEventId newName) {
    const GameEvent e{newName, std::nullopt, Vec3(0, 0, 0)};
    EventRaise(e);
}

void GameEvent::Trigger(GameEventId newName, std::string_view newValue) {
    const GameEvent e{newName, std::optional<EventText>(std::in_place, newValue), Vec3(0, 0, 0)};
    EventRaise(e);
}

void GameEvent::Trigger(GameEventId newName, const Vec3& newPos) {
    const GameEvent e{newName, std::nullopt, newPos};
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
