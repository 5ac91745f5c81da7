#pragma once
// The world every test plays in: a fresh world at a fixed 60 frames a second with a seed, a settings
// store in a temporary data folder, a recorder of raised game events and the captured console.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "engine/World.h"
#include "framework/GameEvent.h"

namespace isle::test {

// A folder under the system's temporary directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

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

struct TestWorldOptions {
    uint64_t seed = 1;
    int fps = 60;
    // Empty: a fresh temporary folder of its own.
    std::filesystem::path dataDir;
};

class TestWorld {
public:
    explicit TestWorld(TestWorldOptions options = {});
    ~TestWorld();

    World& world() { return *world_; }
    World* operator->() { return world_.get(); }
    SettingsStore& settings() { return *settings_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    EventRecorder& events() { return recorder_; }
    Console& console() { return world_->console(); }
    bool Logged(std::string_view text) const { return world_->console().Contains(text); }

    GameObject* Create(std::string name, Transform* parent = nullptr) { return world_->CreateObject(std::move(name), parent); }

    void Step(int frames = 1);
    void StepSeconds(float seconds);  // whole frames, rounded to the nearest
    float FrameTime() const { return 1.f / static_cast<float>(fps_); }

    // Pointer input, as a finger or the mouse would give it; takes effect at the next step.
    void Press(Vec2 screen);
    void MoveTo(Vec2 screen);
    void Release();
    void Tap(Vec2 screen);  // press, a frame, release, a frame
    void Key(isle::Key key, bool down);

    // Makes a new settings store on the same folder, as a new launch of the game would.
    void ReopenSettings();

private:
    std::unique_ptr<TempDir> temp_;
    std::filesystem::path dataDir_;
    std::unique_ptr<SettingsStore> settings_;
    double clock_ = 0;
    int fps_;
    std::unique_ptr<World> world_;
    EventRecorder recorder_;
};

}  // namespace isle::test
