#pragma once
// The game-wide event record: a name, an optional value and a position.

#include <optional>
#include <string_view>

#include "engine/Math.h"
#include "framework/EventBus.h"
#include "framework/EventText.h"
#include "framework/GameEventNames.h"

namespace isle {

struct GameEvent {
    EventText EventName;
    std::optional<EventText> EventValue;  // absent equals no string, not even the empty one
    Vec3 EventPos{0, 0, 0};

    bool Is(GameEventId name) const { return EventName == name.view(); }
    bool HasValue(std::string_view value) const { return EventValue && *EventValue == value; }

    static void Trigger(GameEventId newName);
    static void Trigger(GameEventId newName, std::string_view newValue);
    static void Trigger(GameEventId newName, const Vec3& newPos);
};

using GameEventListener = EventListener<GameEvent>;

// The framework's level notification; only the level-start kind is used.
enum class LevelEventTypes { LevelStart = 0, LevelEnd, LevelComplete };

struct LevelEvent {
    LevelEventTypes EventType = LevelEventTypes::LevelStart;
    Ref<GameObject> OriginCharacter;  // always absent in this game

    static void Trigger(LevelEventTypes type, GameObject* origin = nullptr);
};

// The framework's points notification.
enum class PointsMethods { Add = 0, Set = 1, AddCoin = 2 };

struct PointsEvent {
    PointsMethods PointsMethod = PointsMethods::Add;
    int Points = 0;

    static void Trigger(PointsMethods method, int points);
};

}  // namespace isle
