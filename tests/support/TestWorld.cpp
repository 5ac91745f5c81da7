#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

namespace isle::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "isle-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void EventRecorder::OnEvent(const GameEvent& e) {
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
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [&](auto& e) { return e.name == name && e.value && *e.value == value; }));
}

const RecordedEvent* EventRecorder::Last(std::string_view name) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

TestWorld::TestWorld(TestWorldOptions options) : fps_(options.fps) {
    if (options.dataDir.empty()) {
        temp_ = std::make_unique<TempDir>();
        dataDir_ = temp_->path();
    } else {
        dataDir_ = options.dataDir;
    }
    settings_ = std::make_unique<SettingsStore>(dataDir_);
    WorldOptions wo;
    wo.seed = options.seed;
    wo.captureFramerate = fps_;
    wo.clock = [this] { return clock_; };
    world_ = std::make_unique<World>(std::move(wo));
    EventStartListening<GameEvent>(&recorder_);
}

TestWorld::~TestWorld() {
    EventStopListening<GameEvent>(&recorder_);
    world_.reset();
    settings_.reset();
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        clock_ += 1.0 / fps_;
        world_->Step();
    }
}

void TestWorld::StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * fps_))); }

void TestWorld::Press(Vec2 p) { world_->input().QueuePointerDown(p); }
void TestWorld::MoveTo(Vec2 p) { world_->input().QueuePointerMove(p); }
void TestWorld::Release() { world_->input().QueuePointerUp(); }
void TestWorld::Tap(Vec2 p) {
    Press(p);
    Step();
    Release();
    Step();
}
void TestWorld::Key(isle::Key key, bool down) { world_->input().QueueKey(key, down); }

void TestWorld::ReopenSettings() {
    settings_->Save();
    settings_.reset();
    settings_ = std::make_unique<SettingsStore>(dataDir_);
}

}  // namespace isle::test
