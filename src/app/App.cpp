#include "app/App.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "content/autoplay/Moments.h"
#include "content/autoplay/RunReport.h"
#include "content/BuiltInScenes.h"
#include "engine/GuiSystem.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/World.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#ifdef ISLE_HAS_RENDER
#include "render/GlRenderer.h"
#include "render/Window.h"
#endif

namespace isle {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

// The headless run stands still in time: every frame is exactly 1/60 s.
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

}  // namespace

int RunGame(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    ParsedCommandLine parsed = ParseCommandLine(args);
    if (parsed.error) {
        err << "isle-rush: " << *parsed.error << '\n';
        return 2;
    }
    AppOptions o = parsed.options;
    if (o.help) {
        out << UsageText("isle-rush") << "\nScenes: ";
        SceneRegistry registry;
        RegisterBuiltInScenes(registry);
        out << JoinNames(registry.Names()) << " (default " << kDefaultScene << ")\n";
        return 0;
    }
    SceneRegistry registry;
    RegisterBuiltInScenes(registry);
    if (o.scene.empty()) o.scene = kDefaultScene;
    const SceneEntry* scene = registry.Find(o.scene);
    if (!scene) {
        err << "isle-rush: unknown scene '" << o.scene << "'; known scenes: " << JoinNames(registry.Names()) << '\n';
        return 2;
    }
    for (const ScreenshotAt& shot : o.screenshotsAt) {
        if (shot.frame > 0 || scene->FindMoment(shot.moment)) continue;
        err << "isle-rush: --screenshot-at needs a frame of at least 1 or a moment ("
            << (scene->moments.empty() ? "none in " + o.scene : scene->MomentNames()) << "), not '" << shot.moment << "'\n";
        return 2;
    }
    if (o.autoplay && !scene->autoplay) {
        err << "isle-rush: " << o.scene << " cannot play itself; --autoplay works in " << JoinNames(AutoplayScenes(registry)) << '\n';
        return 2;
    }
    if (o.headless && !o.screenshotsAt.empty()) {
        err << "isle-rush: --screenshot-at needs a window; run without --headless (under xvfb-run where there is no "
               "display)\n";
        return 2;
    }
    if (o.headless && !o.screenshot.empty()) {
        err << "isle-rush: --screenshot needs a window; run without --headless (under xvfb-run where there is no "
               "display)\n";
        return 2;
    }
#ifndef ISLE_HAS_RENDER
    if (!o.headless) {
        err << "isle-rush: this build has no window; run it with --headless\n";
        return 2;
    }
#endif
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));

    g_interrupted = 0;
    auto previousInt = std::signal(SIGINT, OnInterrupt);
    auto previousTerm = std::signal(SIGTERM, OnInterrupt);

    SettingsStore settings(o.dataDir);
#ifdef ISLE_HAS_RENDER
    std::unique_ptr<Window> window;  // outlives the world, whose renderer draws into it
    if (!o.headless) {
        std::string error;
        DriverAllocations quiet;
        window = Window::Open({"Isle Rush", o.windowWidth, o.windowHeight}, error);
        if (!window) {
            err << "isle-rush: " << error << " (try --headless, or run under xvfb-run)\n";
            std::signal(SIGINT, previousInt);
            std::signal(SIGTERM, previousTerm);
            return 1;
        }
    }
#endif
    int status = 0;
    {
        WorldOptions wo;
        wo.seed = o.seed;
        wo.captureFramerate = o.headless ? kHeadlessFramerate : 0;
        World world(wo);
        EchoConsole(world, out);
        int screenW = o.windowWidth, screenH = o.windowHeight;
#ifdef ISLE_HAS_RENDER
        GlRenderer* renderer = nullptr;
        if (window) {
            screenW = window->DrawableWidth();
            screenH = window->DrawableHeight();
            renderer = &world.GetSystem<GlRenderer>();
            std::string error;
            DriverAllocations quiet;
            if (!renderer->Init(error)) Debug::LogError("Drawing is off: " + error);
            renderer->SetDrawableSize(screenW, screenH);
        }
#endif
        SetScreenSize(world, screenW, screenH);
        // The report listens before the scene does, so events print in the order they were raised.
        autoplay::RunReport* report = nullptr;
        if (o.logEvents || o.autoplay || o.levels > 0) {
            report = world.CreateObject("RunReport")->AddComponent<autoplay::RunReport>([&](autoplay::RunReport& r) {
                r.out = &out;
                r.logEvents = o.logEvents;
                r.levelsToPlay = o.levels;
            });
        }
        registry.Build(o.scene, world);
        if (o.autoplay) scene->autoplay(world);
#ifdef ISLE_HAS_RENDER
        std::vector<autoplay::MomentWatch> moments;
        for (const ScreenshotAt& shot : o.screenshotsAt) moments.emplace_back(scene->FindMoment(shot.moment));
#endif

        auto started = std::chrono::steady_clock::now();
        int64_t frames = 0;
        while (!ShouldStop(world, frames, o)) {
#ifdef ISLE_HAS_RENDER
            if (window) {
                if (!window->PumpEvents(world.input())) {
                    if (!o.screenshot.empty()) err << "isle-rush: no screenshot: the window was closed first\n";
                    break;
                }
                if (auto* gui = world.FindSystem<GuiSystem>(); gui && !window->TypedText().empty())
                    gui->TypeText(window->TypedText());
                SetScreenSize(world, window->DrawableWidth(), window->DrawableHeight());
                renderer->SetDrawableSize(window->DrawableWidth(), window->DrawableHeight());
                window->SetVSync(world.GetSystem<DisplaySettings>().vSyncCount > 0);
            }
#endif
            if (o.headless) SetScreenSize(world, o.windowWidth, o.windowHeight);
            world.Step();
            ++frames;
#ifdef ISLE_HAS_RENDER
            if (window) {
                for (size_t i = 0; i < o.screenshotsAt.size(); ++i) {
                    const ScreenshotAt& shot = o.screenshotsAt[i];
                    bool now = shot.frame > 0 ? frames == shot.frame : moments[i].Step(world);
                    if (!now) continue;
                    std::string error;
                    if (window->SaveScreenshot(shot.file, error)) {
                        out << "screenshot: " << shot.file.string() << " (" << (shot.frame > 0 ? "frame " + std::to_string(frames) : shot.moment) << ")\n";
                    } else {
                        err << "isle-rush: " << error << '\n';
                        status = 1;
                    }
                }
                bool last = ShouldStop(world, frames, o) || world.input().GetKey(Key::Escape);
                if (last && !o.screenshot.empty()) {
                    std::string error;
                    if (window->SaveScreenshot(o.screenshot, error)) {
                        out << "screenshot: " << o.screenshot.string() << '\n';
                    } else {
                        err << "isle-rush: " << error << '\n';
                        status = 1;
                    }
                }
                window->Present();
                if (world.input().GetKey(Key::Escape)) break;
            }
#endif
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (frames > 0)
            out << "Isle Rush: " << frames << " frames of " << o.scene << " in " << seconds << " s, "
                << seconds * 1000.0 / static_cast<double>(frames) << " ms a frame\n";
        if (report && report->stalled()) status = 1;
        world.console().echo = nullptr;
    }
    if (!settings.Save()) status = status ? status : 1;
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    return status;
}

}  // namespace isle
