#pragma once
// The world an engine-level test plays in (engine, physics, navigation, tween): a fresh world at a
// fixed 60 frames a second with a seed, a settings store in a temporary data folder, injected input
// and the captured console. Nothing of the framework: support/TestWorld.h adds the game events.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "engine/World.h"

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

struct TestWorldOptions {
    uint64_t seed = 1;
    int fps = 60;
    // Empty: a fresh temporary folder of its own.
    std::filesystem::path dataDir;
};

class EngineWorld {
public:
    explicit EngineWorld(TestWorldOptions options = {});
    virtual ~EngineWorld();
    EngineWorld(const EngineWorld&) = delete;
    EngineWorld& operator=(const EngineWorld&) = delete;

    World& world() { return *world_; }
    World* operator->() { return world_.get(); }
    SettingsStore& settings() { return *settings_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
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
};

}  // namespace isle::test
