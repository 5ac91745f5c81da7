#include "app/App.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FramePacing.h"
#include "content/autoplay/Moments.h"
#include "content/autoplay/RunReport.h"
#include "content/autoplay/Skill.h"
#include "game/core/MyGameManager.h"
#include "content/BuiltInScenes.h"
#include "engine/GuiSystem.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/World.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#ifdef ISLE_HAS_AUDIO
#include "audio/GameAudio.h"
#endif
#ifdef ISLE_HAS_RENDER
#include "render/GlRenderer.h"
#include "render/Window.h"
#endif

namespace isle {

namespace {

// The first Ctrl-C or SIGTERM ends the run at the next frame with the settings saved; a second one
// ends the program at once, whatever it waits on.
volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int sig) {
    g_interrupted = 1;
    std::signal(sig, SIG_DFL);
}

// The headless run stands still in time: every frame is exactly 1/60 s. A window holds the same rate
// in real time, so both play at one speed.
constexpr int kHeadlessFramerate = 60;

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

void EchoConsole(World& world, std::ostream& out) {
    world.console().echo = [&out](const LogEntry& e) {
        if (e.level == LogLevel::Warning) out << "warning: ";
        if (e.level == LogLevel::Error) out << "error: ";
        out << e.text << '\n';
        out.flush();
    };
}

// The engine's screen follows the drawable size, so layouts and camera aspects match what is seen.
// Resolution requests are taken and let go: on the desktop the window keeps the size the player gave it.
void SetScreenSize(World& world, int width, int height) {
    auto& display = world.GetSystem<DisplaySettings>();
    while (display.TakeResolutionRequest()) {
    }
    display.SetWindowSize(width, height);
}

// The display and GL drivers keep allocations of their own until the process ends; the leak checker
// looks away while they are made, and still watches the game's own memory.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#else
    ~DriverAllocations() {}
#endif
};

std::vector<std::string> AutoplayScenes(const SceneRegistry& registry) {
    std::vector<std::string> out;
    for (const std::string& name : registry.Names())
        if (registry.Find(name)->autoplay) out.push_back(name);
    return out;
}

bool ShouldStop(World& world, int64_t framesRun, const AppOptions& o) {
    if (world.quitRequested || g_interrupted) return true;
    if (o.frames > 0 && framesRun >= o.frames) return true;
    return false;
}

#ifdef ISLE_HAS_RENDER
// Vertical sync follows the pacing's choice for the display the window is on, unless the scene
// turned it off (a frame-rate holder of its own).
void ApplyPacing(Window& window, FramePacer& pacer, bool sceneAllowsVSync) {
    double hz = window.RefreshRate();
    pacer.Choose(hz, sceneAllowsVSync);
    const int interval = pacer.SwapInterval();
    if (!window.SetSwapInterval(interval) && interval > 0) {
        pacer.VSyncUnavailable();
        window.SetSwapInterval(0);
    }
}
#endif

}  // namespace

struct GameSession::State {
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
    AppOptions o;
    SceneRegistry registry;
    const SceneEntry* scene = nullptr;
    void (*previousInt)(int) = SIG_DFL;
    void (*previousTerm)(int) = SIG_DFL;
    std::unique_ptr<SettingsStore> settings;
#ifdef ISLE_HAS_RENDER
    std::unique_ptr<Window> window;  // outlives the world, whose renderer draws into it
    std::unique_ptr<FramePacer> pacer;
    GlRenderer* renderer = nullptr;
    std::vector<autoplay::MomentWatch> moments;
#endif
    std::unique_ptr<World> world;
    autoplay::RunReport* report = nullptr;
    std::chrono::steady_clock::time_point started;
    int64_t frames = 0;
    int status = 0;
    bool running = true;
    bool finished = false;
};

GameSession::GameSession(std::unique_ptr<State> state) : s_(std::move(state)) {}

GameSession::~GameSession() { Finish(); }

std::unique_ptr<GameSession> GameSession::Start(std::span<const std::string_view> args, std::ostream& out,
                                                std::ostream& err, int& status) {
    status = 0;
    ParsedCommandLine parsed = ParseCommandLine(args);
    if (parsed.error) {
        err << "isle-rush: " << *parsed.error << '\n';
        status = 2;
        return nullptr;
    }
    auto s = std::make_unique<State>();
    s->out = &out;
    s->err = &err;
    AppOptions& o = s->o;
    o = parsed.options;
    SceneRegistry& registry = s->registry;
    RegisterBuiltInScenes(registry);
    if (o.help) {
        out << UsageText("isle-rush") << "\nScenes: ";
        out << JoinNames(registry.Names()) << " (default " << kDefaultScene << ")\n";
        return nullptr;
    }
    if (o.scene.empty()) o.scene = kDefaultScene;
    const SceneEntry* scene = registry.Find(o.scene);
    if (!scene) {
        err << "isle-rush: unknown scene '" << o.scene << "'; known scenes: " << JoinNames(registry.Names()) << '\n';
        status = 2;
        return nullptr;
    }
    s->scene = scene;
    for (const ScreenshotAt& shot : o.screenshotsAt) {
        if (shot.frame > 0 || scene->FindMoment(shot.moment)) continue;
        err << "isle-rush: --screenshot-at needs a frame of at least 1 or a moment ("
            << (scene->moments.empty() ? "none in " + o.scene : scene->MomentNames()) << "), not '" << shot.moment << "'\n";
        status = 2;
        return nullptr;
    }
    if (o.autoplay && !scene->autoplay) {
        err << "isle-rush: " << o.scene << " cannot play itself; --autoplay works in " << JoinNames(AutoplayScenes(registry)) << '\n';
        status = 2;
        return nullptr;
    }
    if (o.headless && !o.screenshotsAt.empty()) {
        err << "isle-rush: --screenshot-at needs a window; run without --headless (under xvfb-run where there is no "
               "display)\n";
        status = 2;
        return nullptr;
    }
    if (o.headless && !o.screenshot.empty()) {
        err << "isle-rush: --screenshot needs a window; run without --headless (under xvfb-run where there is no "
               "display)\n";
        status = 2;
        return nullptr;
    }
#ifndef ISLE_HAS_RENDER
    if (!o.headless) {
        err << "isle-rush: this build has no window; run it with --headless\n";
        status = 2;
        return nullptr;
    }
#endif
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));

    g_interrupted = 0;
    s->previousInt = std::signal(SIGINT, OnInterrupt);
    s->previousTerm = std::signal(SIGTERM, OnInterrupt);

    s->settings = std::make_unique<SettingsStore>(o.dataDir);
#ifdef ISLE_HAS_RENDER
    if (!o.headless) {
        std::string error;
        DriverAllocations quiet;
        s->window = Window::Open({"Isle Rush", o.windowWidth, o.windowHeight}, error);
        if (!s->window) {
            err << "isle-rush: " << error << " (try --headless, or run under xvfb-run)\n";
            std::signal(SIGINT, s->previousInt);
            std::signal(SIGTERM, s->previousTerm);
            s->settings.reset();
            status = 1;
            return nullptr;
        }
    }
#endif
    WorldOptions wo;
    wo.seed = o.seed;
    wo.captureFramerate = o.headless ? kHeadlessFramerate : 0;
#ifdef __EMSCRIPTEN__
    // The browser's animation frames drive the page; each stays 1/60 s of game time, whatever the display.
    wo.captureFramerate = kHeadlessFramerate;
#endif
    s->world = std::make_unique<World>(wo);
    World& world = *s->world;
    EchoConsole(world, out);
#ifdef ISLE_HAS_AUDIO
    // Headless runs and --mute never open a sound device.
    if (!o.headless && !o.mute) {
        DriverAllocations quiet;
        world.GetSystem<audio::GameAudio>().OpenDefaultDevice();
    }
#endif
    int screenW = o.windowWidth, screenH = o.windowHeight;
#ifdef ISLE_HAS_RENDER
    if (s->window) {
#ifndef __EMSCRIPTEN__
        // In a browser the page paces its animation frames itself; a wait here would block the page.
        s->pacer = std::make_unique<FramePacer>(SteadyPacingClock(), kHeadlessFramerate);
#endif
        screenW = s->window->DrawableWidth();
        screenH = s->window->DrawableHeight();
        s->renderer = &world.GetSystem<GlRenderer>();
        std::string error;
        DriverAllocations quiet;
        if (!s->renderer->Init(error)) Debug::LogError("Drawing is off: " + error);
        s->renderer->SetDrawableSize(screenW, screenH);
    }
#endif
    SetScreenSize(world, screenW, screenH);
    // The report listens before the scene does, so events print in the order they were raised.
    if (o.logEvents || o.autoplay || o.levels > 0) {
        s->report = world.CreateObject("RunReport")->AddComponent<autoplay::RunReport>([&](autoplay::RunReport& r) {
            r.out = &out;
            r.logEvents = o.logEvents;
            r.levelsToPlay = o.levels;
        });
    }
    registry.Build(o.scene, world);
    // A level asked for on the command line is played as if it were the level reached.
    if (o.startLevel > 0) MyGameManager::CurLevelNum = o.startLevel - 1;
    if (o.autoplay) {
        world.GetSystem<autoplay::AutoplaySkill>().Use(o.autoplaySkill, o.seed);
        scene->autoplay(world);
    }
#ifdef ISLE_HAS_RENDER
    for (const ScreenshotAt& shot : o.screenshotsAt) s->moments.emplace_back(scene->FindMoment(shot.moment));
#endif
    s->started = std::chrono::steady_clock::now();
    return std::unique_ptr<GameSession>(new GameSession(std::move(s)));
}

bool GameSession::Frame() {
    State& s = *s_;
    if (!s.running) return false;
    World& world = *s.world;
    const AppOptions& o = s.o;
    if (ShouldStop(world, s.frames, o)) return s.running = false;
#ifdef ISLE_HAS_RENDER
    Window* window = s.window.get();
    if (window) {
        if (!window->PumpEvents(world.input())) {
            if (!o.screenshot.empty()) *s.err << "isle-rush: no screenshot: the window was closed first\n";
            return s.running = false;
        }
        if (auto* gui = world.FindSystem<GuiSystem>(); gui && !window->TypedText().empty())
            gui->TypeText(window->TypedText());
        SetScreenSize(world, window->DrawableWidth(), window->DrawableHeight());
        s.renderer->SetDrawableSize(window->DrawableWidth(), window->DrawableHeight());
        if (s.pacer) ApplyPacing(*window, *s.pacer, world.GetSystem<DisplaySettings>().vSyncCount > 0);
    }
#endif
    if (o.headless) SetScreenSize(world, o.windowWidth, o.windowHeight);
    world.Step();
    ++s.frames;
#ifdef ISLE_HAS_RENDER
    if (window) {
        for (size_t i = 0; i < o.screenshotsAt.size(); ++i) {
            const ScreenshotAt& shot = o.screenshotsAt[i];
            bool now = shot.frame > 0 ? s.frames == shot.frame : s.moments[i].Step(world);
            if (!now) continue;
            std::string error;
            if (window->SaveScreenshot(shot.file, error)) {
                *s.out << "screenshot: " << shot.file.string() << " ("
                       << (shot.frame > 0 ? "frame " + std::to_string(s.frames) : shot.moment) << ")\n";
            } else {
                *s.err << "isle-rush: " << error << '\n';
                s.status = 1;
            }
        }
        bool last = ShouldStop(world, s.frames, o) || world.input().GetKey(Key::Escape);
        if (last && !o.screenshot.empty()) {
            std::string error;
            if (window->SaveScreenshot(o.screenshot, error)) {
                *s.out << "screenshot: " << o.screenshot.string() << '\n';
            } else {
                *s.err << "isle-rush: " << error << '\n';
                s.status = 1;
            }
        }
        window->Present();
        if (s.pacer) s.pacer->EndFrame();
        if (world.input().GetKey(Key::Escape)) return s.running = false;
    }
#endif
    return true;
}

int GameSession::Finish() {
    State& s = *s_;
    if (s.finished) return s.status;
    s.finished = true;
    s.running = false;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.started).count();
    // The frame count is exact; the wall time, on a line of its own, differs from run to run.
    if (s.frames > 0) {
        *s.out << "Isle Rush: " << s.frames << " frames of " << s.o.scene << '\n';
        *s.out << "WALL seconds=" << seconds << " ms_per_frame=" << seconds * 1000.0 / static_cast<double>(s.frames)
               << '\n';
    }
#ifdef ISLE_HAS_RENDER
    if (s.pacer && s.pacer->frames() > 1) {
        char fps[32];
        std::snprintf(fps, sizeof fps, "%.1f", s.pacer->MeasuredFps());
        *s.out << "Isle Rush: " << fps << " frames a second, target " << s.pacer->targetFps() << " ("
               << s.pacer->Describe() << ")\n";
    }
#endif
    if (s.report && s.report->stalled()) s.status = 1;
    s.world->console().echo = nullptr;
    s.world.reset();
    if (!s.settings->Save()) s.status = s.status ? s.status : 1;
    s.settings.reset();
#ifdef ISLE_HAS_RENDER
    s.window.reset();
#endif
    std::signal(SIGINT, s.previousInt);
    std::signal(SIGTERM, s.previousTerm);
    return s.status;
}

int RunGame(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    int status = 0;
    std::unique_ptr<GameSession> session = GameSession::Start(args, out, err, status);
    if (!session) return status;
    while (session->Frame()) {
    }
    return session->Finish();
}

}  // namespace isle
