#pragma once
// The game-wide event record: a name, an optional value and a position.

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/Math.h"
#include "framework/EventBus.h"
#include "framework/EventText.h"
#include "framework/GameEventNames.h"

namespace isle {

// An event's name: its text, and its place in the vocabulary worked out once as it is set, so that
// each listener tests the name as a number rather than comparing texts.
class GameEventName : public EventText {
public:
    static constexpr int kNotInVocabulary = -1;

    GameEventName() = default;
    GameEventName(GameEventId id) : EventText(id.view()), index_(id.index()) {}
    template <class T>
        requires(std::is_constructible_v<EventText, T &&> && !std::is_same_v<std::remove_cvref_t<T>, GameEventName>)
    GameEventName(T&& text) : EventText(std::forward<T>(text)) {
        Find();
    }
    GameEventName& operator=(GameEventId id) {
        Set(id.view());
        index_ = id.index();
        return *this;
    }
    template <class T>
        requires(std::is_constructible_v<EventText, T &&> && !std::is_same_v<std::remove_cvref_t<T>, GameEventName>)
    GameEventName& operator=(T&& text) {
        EventText::operator=(EventText(std::forward<T>(text)));
        Find();
        return *this;
    }

    // The name's place in the vocabulary, or kNotInVocabulary.
    int index() const { return index_; }

private:
    void Find() {
        const auto id = GameEventId::FromText(view());
        index_ = id ? id->index() : kNotInVocabulary;
    }
    int index_ = kNotInVocabulary;
};

struct GameEvent {
    GameEventName EventName;
    OptionalEventText EventValue;  // absent equals no string, not even the empty one
    Vec3 EventPos{0, 0, 0};

    bool Is(GameEventId name) const { return EventName.index() == name.index(); }
    bool HasValue(std::string_view value) const { return EventValue == value; }

    // Made where it is raised, so a name and a value known there are stored as they stand.
    static void Trigger(GameEventId newName) { EventRaise(GameEvent{.EventName = newName}); }
    static void Trigger(GameEventId newName, std::string_view newValue) {
        EventRaise(GameEvent{.EventName = newName, .EventValue = newValue});
    }
    static void Trigger(GameEventId newName, const Vec3& newPos) {
        EventRaise(GameEvent{.EventName = newName, .EventPos = newPos});
    }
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
