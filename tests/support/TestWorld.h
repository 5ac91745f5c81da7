#pragma once
// The world every game test plays in: the engine-level test world (support/EngineWorld.h) with a
// recorder of the game events raised while it exists.

#include <optional>
#include <string>
#include <vector>

#include "framework/GameEvent.h"
#include "support/EngineWorld.h"

namespace isle::test {

struct RecordedEvent {
    int64_t frame;
    std::string name;
    std::optional<std::string> value;
    Vec3 pos;
};

// Records every game event raised while it exists, in order.
class EventRecorder : public EventListener<GameEvent> {
public:
    void OnEvent(const GameEvent& e) override;
    const std::vector<RecordedEvent>& All() const { return events_; }
    std::vector<std::string> Names() const;
    int Count(std::string_view name) const;
    int Count(std::string_view name, std::string_view value) const;
    // The most recent one of that name, or none.
    const RecordedEvent* Last(std::string_view name) const;
    void Clear() { events_.clear(); }

private:
    std::vector<RecordedEvent> events_;
};

class TestWorld : public EngineWorld {
public:
    explicit TestWorld(TestWorldOptions options = {});
    ~TestWorld() override;

    EventRecorder& events() { return recorder_; }

private:
    EventRecorder recorder_;
};

}  // namespace isle::test
