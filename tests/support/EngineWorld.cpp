/*
 * Builds a world for a test and drives it by hand. Time comes from a counter that only Step moves,
 * by one frame's length a step, so a run does not wait on the real clock. Input is queued on the
 * world, and a later Step plays it.
 */
#include "support/EngineWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

namespace isle::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "isle-test-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's in place, so the path is kept only after
    // the call.
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

EngineWorld::EngineWorld(TestWorldOptions options) : fps_(options.fps) {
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
    world_->console().keepDebug = true;  // tests follow the game's debug lines too
}

EngineWorld::~EngineWorld() {
    // The world goes before the settings, and the temporary folder, a member, goes after both.
    world_.reset();
    settings_.reset();
}

void EngineWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so the world's step reads the new frame's time.
        clock_ += 1.0 / fps_;
        world_->Step();
    }
}

void EngineWorld::StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * fps_))); }

void EngineWorld::Press(Vec2 p) { world_->input().QueuePointerDown(p); }
void EngineWorld::MoveTo(Vec2 p) { world_->input().QueuePointerMove(p); }
void EngineWorld::Release() { world_->input().QueuePointerUp(); }
void EngineWorld::Tap(Vec2 p) {
    Press(p);
    Step();
    Release();
    Step();
}
void EngineWorld::Key(isle::Key key, bool down) { world_->input().QueueKey(key, down); }

void EngineWorld::ReopenSettings() {
    settings_->Save();
    settings_.reset();
    settings_ = std::make_unique<SettingsStore>(dataDir_);
}

}  // namespace isle::test
