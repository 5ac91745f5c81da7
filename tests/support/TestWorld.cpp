/*
 * Keeps a log of the game events raised during a test and answers questions about it by name and
 * value. The recorder starts listening once the engine world is built and stops before that world
 * is torn down.
 */
#include "support/TestWorld.h"

#include <algorithm>

namespace isle::test {

void EventRecorder::OnEvent(const GameEvent& e) {
    // An event raised with no current world is logged at frame 0.
    World* w = World::Current();
    events_.push_back({w ? w->time().frameCount : 0, e.EventName.str(),
                       e.EventValue ? std::optional<std::string>(e.EventValue->str()) : std::nullopt, e.EventPos});
}

std::vector<std::string> EventRecorder::Names() const {
    std::vector<std::string> out;
    for (auto& e : events_) out.push_back(e.name);
    return out;
}

int EventRecorder::Count(std::string_view name) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](auto& e) { return e.name == name; }));
}

int EventRecorder::Count(std::string_view name, std::string_view value) const {
    // An event without a value matches no value here, not even an empty one.
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [&](auto& e) { return e.name == name && e.value && *e.value == value; }));
}

const RecordedEvent* EventRecorder::Last(std::string_view name) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

TestWorld::TestWorld(TestWorldOptions options) : EngineWorld(std::move(options)) {
    EventStartListening<GameEvent>(&recorder_);
}

TestWorld::~TestWorld() { EventStopListening<GameEvent>(&recorder_); }

}  // namespace isle::test
