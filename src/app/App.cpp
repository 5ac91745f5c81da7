#include "app/App.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/FramePacing.h"
#include "content/SceneNames.h"
#include "content/autoplay/FrontDoor.h"
#include "content/autoplay/Moments.h"
#include "content/autoplay/RunReport.h"
#include "content/autoplay/Skill.h"
#include "content/screens/PauseScreen.h"
#include "content/BuiltInScenes.h"
#include "game/core/MyGameManager.h"
#include "game/core/ObjectPooler.h"
#include "engine/GuiSystem.h"
#include "engine/SceneLoading.h"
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

// Why the folder cannot keep the settings (made if missing, a file written and removed), or empty.
std::string UnusableDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return ec.message();
    if (!std::filesystem::is_directory(dir, ec)) return "not a folder";
    const std::filesystem::path probe = dir / ".isle-rush-write-check";
    {
        std::ofstream out(probe, std::ios::trunc);
        if (!out || !(out << "ok") || !out.flush()) return std::strerror(errno ? errno : EACCES);
    }
    std::filesystem::remove(probe, ec);
    return {};
}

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

// Escape leaves the game from the menu (and scenes without a pause screen); in a mode it pauses
// and resumes, as a desktop player expects, instead of losing the level in play.
// Escape in a text field is the field's: it ends the edit.
bool EscapeQuits(World& world) {
    const GuiSystem* gui = world.FindSystem<GuiSystem>();
    if (gui && (gui->FocusedField() || gui->EscapeTaken())) return false;
    return world.input().GetKey(Key::Escape) && !world.FindObjectOfType<screens::PauseMenu>(true);
}

// The program-wide values a scene sets for itself as it comes up (the level it plays, its pool).
// While the next scene is prepared beside the running one, each sees its own.
struct SceneStatics {
    int curLevelNum = 0;
    Ref<ObjectPooler> pool;
    static SceneStatics Now() { return {MyGameManager::CurLevelNum, ObjectPooler::SharedInstance}; }
    void Apply() const {
        MyGameManager::CurLevelNum = curLevelNum;
        ObjectPooler::SharedInstance = pool;
    }
};

// The time a scene's preparation takes from a loading screen's frame in a window. The frame around
// it (the loading screen's own step and drawing) comes on top; one Awake or one pooled copy may run
// over.
constexpr double kPrepareBudgetSeconds = 0.006;
// Without a window a frame takes a fixed amount of work instead, so a load lasts the same frames on
// any machine, however busy, and the same command gives the same log. Preparing, each Awake or
// pooled copy counts one and each object it made one more (a pooled island is hundreds of
// objects); freeing, each object counts one. Little enough that a frame of the sanitizer build
// stays about as short as under the clock (the optimised build gets through far more in its few
// milliseconds, so its headless loads take more frames than a window's); like the clock, the
// share is checked after each piece, so the biggest single piece sets the longest frame.
constexpr int64_t kPrepareWorkPerFrame = 150;
constexpr int64_t kFreeWorkPerFrame = 384;

// One frame's share of a spread-out job: a slice of the wall clock, or an amount of work.
class FrameShare {
public:
    static FrameShare Clock(double seconds) {
        FrameShare f;
        f.deadline_ = std::chrono::steady_clock::now() +
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        return f;
    }
    // Each object `made` (a world, or null) makes counts as work too.
    static FrameShare Work(int64_t amount, const World* made) {
        FrameShare f;
        f.workLeft_ = amount;
        f.made_ = made;
        f.madeBefore_ = made ? made->ObjectsMade() : 0;
        return f;
    }
    // Called after each piece of the job: whether the frame has room for another.
    bool More() {
        if (workLeft_ < 0) return std::chrono::steady_clock::now() < deadline_;
        int64_t spent = 1;
        if (made_) {
            spent += made_->ObjectsMade() - madeBefore_;
            madeBefore_ = made_->ObjectsMade();
        }
        workLeft_ = std::max<int64_t>(0, workLeft_ - spent);
        return workLeft_ > 0;
    }
    // The objects made from here on are another world's (the one just made).
    void Watch(const World* made) {
        if (workLeft_ < 0) return;
        made_ = made;
        madeBefore_ = made ? made->ObjectsMade() : 0;
    }
    // A piece that takes the frame's whole share (a scene's builder, which is not spread).
    void UseUp() {
        if (workLeft_ >= 0) workLeft_ = 0;
    }

private:
    std::chrono::steady_clock::time_point deadline_{};
    int64_t workLeft_ = -1;  // -1: a share of the clock
    const World* made_ = nullptr;
    int64_t madeBefore_ = 0;
};

// The progress shown for each stage of a preparation: the world and its drawing made, the scene's
// objects made (a builder is not spread), then its Awakes and pooled copies up to the ready share.
constexpr float kWorldMadeProgress = 0.02f;
constexpr float kObjectsMadeProgress = 0.25f;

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

#ifdef ISLE_HAS_RENDER
using GlRendererSlot = GlRenderer*;
#else
using GlRendererSlot = int;  // no drawing in this build
#endif

// A scene being prepared beside the running one, for the operations that asked for it.
struct SceneLoad {
    enum class Stage { MakeWorld, MakeObjects, Awakes, Drawing, Ready };
    std::string name;
    const SceneEntry* entry = nullptr;
    std::vector<std::shared_ptr<SceneLoadOperation>> ops;
    std::unique_ptr<World> world;
    SceneStatics statics;  // the new scene's, while the old one runs
    autoplay::RunReport* report = nullptr;
    Stage stage = Stage::MakeWorld;
    float progress = 0;
    int64_t frames = 0;  // frames of the running scene since the load was taken
    GlRendererSlot renderer{};
};

struct GameSession::State {
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
    AppOptions o;
    SceneRegistry registry;
    const SceneEntry* scene = nullptr;  // of the running world
    std::string sceneName;
    std::vector<std::string> played;  // every scene of the run, in the order they came up
    std::unique_ptr<SceneLoad> load;
    std::vector<std::unique_ptr<World>> retired;  // old scenes, gone, their memory freed a slice a frame
    bool firstFrameOfScene = false;  // the scene came in at the end of the last frame
    int64_t switches = 0;
    // Front-door autoplay: the modes to play from the menu, and which one is next.
    bool frontDoor = false;
    std::vector<std::string> modes;
    size_t nextMode = 0;
    int levelsPerMode = 0;
    bool menuAsked = false;
    std::vector<bool> shotTaken;
    void (*previousInt)(int) = SIG_DFL;
    void (*previousTerm)(int) = SIG_DFL;
    std::unique_ptr<SettingsStore> settings;
#ifdef ISLE_HAS_RENDER
    std::unique_ptr<Window> window;  // outlives the world, whose renderer draws into it
    std::shared_ptr<GlRenderer::Shared> drawing;  // the programs and font every world's renderer draws with
    std::unique_ptr<FramePacer> pacer;
    std::vector<autoplay::MomentWatch> moments;
#endif
    GlRendererSlot renderer{};
    std::unique_ptr<World> world;
    autoplay::RunReport* report = nullptr;
    std::chrono::steady_clock::time_point started;
    int64_t frames = 0;
    int status = 0;
    bool running = true;
    bool finished = false;
};

namespace {

// What every world of the run gets as it is made: the console's echo, the screen's size and
// drawing in the window's context (the context belongs to the window; the first world's renderer
// builds the programs and the font atlas in it, and the later ones draw with the same).
std::unique_ptr<World> MakeWorld(GameSession::State& s, [[maybe_unused]] GlRendererSlot& renderer) {
    const AppOptions& o = s.o;
    WorldOptions wo;
    wo.seed = o.seed;
    wo.captureFramerate = o.headless ? kHeadlessFramerate : 0;
#ifdef __EMSCRIPTEN__
    // The browser's animation frames drive the page; each stays 1/60 s of game time, whatever the display.
    wo.captureFramerate = kHeadlessFramerate;
#endif
    auto world = std::make_unique<World>(wo);
    EchoConsole(*world, *s.out);
    int screenW = o.windowWidth, screenH = o.windowHeight;
#ifdef ISLE_HAS_RENDER
    if (s.window) {
        screenW = s.window->DrawableWidth();
        screenH = s.window->DrawableHeight();
        renderer = &world->GetSystem<GlRenderer>();
        std::string error;
        DriverAllocations quiet;
        if (!renderer->Init(s.drawing, error)) Debug::LogError("Drawing is off: " + error);
        renderer->SetDrawableSize(screenW, screenH);
    }
#endif
    SetScreenSize(*world, screenW, screenH);
    return world;
}

bool IsFrontDoorMode(const GameSession::State& s, std::string_view name) { return s.frontDoor && name != kMenuSceneName; }

// Before the scene's objects: the front door's plan and the run report (it listens before the
// scene does, so events print in the order they were raised).
autoplay::RunReport* PrepareWorld(GameSession::State& s, World& world, std::string_view name) {
    const AppOptions& o = s.o;
    if (s.frontDoor)
        world.GetSystem<autoplay::FrontDoorPlan>().nextMode = s.nextMode < s.modes.size() ? s.modes[s.nextMode] : "";
    if (!(o.logEvents || o.autoplay || o.levels > 0 || s.frontDoor)) return nullptr;
    const bool mode = IsFrontDoorMode(s, name);
    return world.CreateObject("RunReport")->AddComponent<autoplay::RunReport>([&](autoplay::RunReport& r) {
        r.out = s.out;
        r.logEvents = o.logEvents;
        r.levelsToPlay = s.frontDoor ? (mode ? s.levelsPerMode : 0) : o.levels;
        r.quitWhenDone = !s.frontDoor;
    });
}

// Once the scene stands: the level asked for on the command line, and the scene's own player.
void FinishWorld(GameSession::State& s, World& world, std::string_view name, const SceneEntry& entry) {
    const AppOptions& o = s.o;
    // A level asked for on the command line is played as if it were the level reached (in a run
    // through the front door, by every mode).
    // (a scene of no levels of its own, the menu, passes the level on to the modes it opens).
    if (o.startLevel > 0 && entry.levels > 0 && (!s.frontDoor || IsFrontDoorMode(s, name))) {
        int level = o.startLevel;
        if (level > entry.levels) {
            *s.err << "isle-rush: --level " << level << ": " << name << " has " << entry.levels << " levels; playing level "
                   << entry.levels << '\n';
            level = entry.levels;
        }
        MyGameManager::CurLevelNum = level - 1;
    }
    if (o.autoplay && entry.autoplay) {
        world.GetSystem<autoplay::AutoplaySkill>().Use(o.autoplaySkill, o.seed);
        entry.autoplay(world);
    }
}

void WatchMoments([[maybe_unused]] GameSession::State& s) {
#ifdef ISLE_HAS_RENDER
    // Each picture is taken once, in the first scene of the run that reaches its moment; the scene's
    // own player is told which ones it still waits for.
    s.moments.clear();
    for (size_t i = 0; i < s.o.screenshotsAt.size(); ++i) {
        const ScreenshotAt& shot = s.o.screenshotsAt[i];
        const SceneMoment* moment = shot.frame > 0 || s.shotTaken[i] ? nullptr : s.scene->FindMoment(shot.moment);
        s.moments.emplace_back(moment);
        if (moment) s.world->GetSystem<autoplay::PicturesAsked>().Ask(moment->name);
    }
#endif
}

// A frame's share of spread-out work: the wall clock's in a window, a fixed amount headless.
FrameShare ShareOfFrame(const GameSession::State& s, int64_t work, const World* made) {
    return s.o.headless ? FrameShare::Work(work, made) : FrameShare::Clock(kPrepareBudgetSeconds);
}

// One loading-screen frame's share of the preparation, with the new scene's own values in place.
void PrepareSlice(GameSession::State& s) {
    SceneLoad& l = *s.load;
    ++l.frames;
    FrameShare frame = ShareOfFrame(s, kPrepareWorkPerFrame, l.world.get());
    auto more = [&frame] { return frame.More(); };
    const SceneStatics running = SceneStatics::Now();
    l.statics.Apply();
    bool worked = false;
    while (l.stage != SceneLoad::Stage::Ready) {
        // The scene's builder is not spread: it gets a frame's share of its own.
        if (l.stage == SceneLoad::Stage::MakeObjects && worked) break;
        worked = true;
        switch (l.stage) {
        case SceneLoad::Stage::MakeWorld:
            l.world = MakeWorld(s, l.renderer);
            frame.Watch(l.world.get());
            l.progress = kWorldMadeProgress;
            l.stage = SceneLoad::Stage::MakeObjects;
            break;
        case SceneLoad::Stage::MakeObjects:
            l.world->MakeCurrent();
            l.report = PrepareWorld(s, *l.world, l.name);
            l.world->BeginStagedBuild();
            s.registry.Build(l.name, *l.world);
            frame.UseUp();
            l.progress = kObjectsMadeProgress;
            l.stage = SceneLoad::Stage::Awakes;
            break;
        case SceneLoad::Stage::Awakes:
            if (l.world->ContinueBuild(more)) {
                FinishWorld(s, *l.world, l.name, *l.entry);
                if (l.renderer) {
                    l.progress = std::max(l.progress, SceneLoading::ReadyProgress - 0.01f);
                    l.stage = SceneLoad::Stage::Drawing;
                } else {
                    l.progress = SceneLoading::ReadyProgress;
                    l.stage = SceneLoad::Stage::Ready;
                }
            } else {
                const float share = kObjectsMadeProgress + (SceneLoading::ReadyProgress - kObjectsMadeProgress) * l.world->BuildProgress();
                // Awakes that add pooled copies make the rest look longer; the bar never goes back.
                l.progress = std::clamp(share, l.progress, SceneLoading::ReadyProgress - 0.01f);
            }
            break;
        case SceneLoad::Stage::Drawing:
            // In a window, the new scene's meshes and drawing states go to the GPU before its first
            // frame, which would otherwise pay for them on top of its own drawing.
#ifdef ISLE_HAS_RENDER
            if (!l.renderer->Prepare(more)) break;
#endif
            l.progress = SceneLoading::ReadyProgress;
            l.stage = SceneLoad::Stage::Ready;
            break;
        case SceneLoad::Stage::Ready:
            break;
        }
        if (!more()) break;
    }
    l.statics = SceneStatics::Now();
    running.Apply();
    s.world->MakeCurrent();
    for (auto& op : l.ops) op->progress = l.progress;
}

bool ActivationAllowed(const SceneLoad& l) {
    return std::all_of(l.ops.begin(), l.ops.end(), [](auto& op) { return op->allowSceneActivation; });
}

// The prepared scene takes the running one's place; the old world goes with everything of it.
void SwapWorlds(GameSession::State& s) {
    std::unique_ptr<SceneLoad> l = std::move(s.load);
    for (auto& op : l->ops) op->progress = 1;
    std::unique_ptr<World> old = std::move(s.world);
#ifdef ISLE_HAS_AUDIO
    // The sound device stays open for the run: the next world plays on it, its sounds already made.
    if (auto* sound = old->FindSystem<audio::GameAudio>(); sound && sound->mixer())
        sound->HandOverTo(l->world->GetSystem<audio::GameAudio>());
#endif
    // Its objects' last hooks run now, with its own values in place; from here on nothing of it is
    // reachable. Freeing its memory is spread over the next frames, as its making was.
    old->Retire();
    s.retired.push_back(std::move(old));
    l->statics.Apply();
    s.world = std::move(l->world);
    s.world->MakeCurrent();
    s.report = l->report;
    s.scene = l->entry;
    s.sceneName = l->name;
    if (std::find(s.played.begin(), s.played.end(), l->name) == s.played.end()) s.played.push_back(l->name);
    s.menuAsked = false;
    s.renderer = l->renderer;
    WatchMoments(s);
    ++s.switches;
    s.firstFrameOfScene = true;
    for (auto& op : l->ops) op->isDone = true;
    if (s.o.logEvents) {
        *s.out << "SCENE " << l->name << " loaded frames=" << l->frames << '\n';
        s.out->flush();
    }
}

// Takes the loads the running scene asked for this frame, moves the one under way on, and lets it
// in once it is ready and allowed.
void ServeSceneLoads(GameSession::State& s) {
    if (auto* loading = s.world->FindSystem<SceneLoading>(); loading && loading->HasRequests()) {
        s.world->MakeCurrent();
        for (auto& op : loading->TakeRequests()) {
            const SceneEntry* entry = s.registry.Find(op->sceneName);
            if (!entry || !entry->build) {
                // The operation never completes: the scene asking stays, as it would with no load at all.
                Debug::LogError("No scene named '" + op->sceneName + "' to load; known scenes: " + JoinNames(s.registry.Names()));
                continue;
            }
            if (s.load) {
                if (s.load->name == op->sceneName) {
                    op->progress = s.load->progress;
                    s.load->ops.push_back(op);  // the same scene asked again: one load serves both
                } else {
                    Debug::LogWarning("The load of " + s.load->name + " is under way; " + op->sceneName + " is not loaded");
                }
                continue;
            }
            s.load = std::make_unique<SceneLoad>();
            s.load->name = op->sceneName;
            s.load->entry = entry;
            s.load->ops.push_back(op);
        }
    }
    if (!s.load) return;
    if (s.load->stage != SceneLoad::Stage::Ready) PrepareSlice(s);
    if (s.load->stage == SceneLoad::Stage::Ready && ActivationAllowed(*s.load)) SwapWorlds(s);
}

// Frees what is left of the old scenes, a frame's share at a time.
void FreeRetiredWorlds(GameSession::State& s) {
    // The new scene's first frame carries its Starts and is the one the player sees it appear in:
    // the freeing begins a frame later.
    if (std::exchange(s.firstFrameOfScene, false)) return;
    if (s.retired.empty()) return;
    FrameShare share = ShareOfFrame(s, kFreeWorkPerFrame, nullptr);
    auto more = [&share] { return share.More(); };
    while (!s.retired.empty()) {
        World& old = *s.retired.front();
        bool empty = old.FreeSome(more);
        if (empty) s.retired.erase(s.retired.begin());
        if (!more()) break;
    }
    s.world->MakeCurrent();
}

// A run through the front door: once a mode has played its levels, back to the menu for the next
// one; after the last, the run ends.
void FollowFrontDoor(GameSession::State& s) {
    if (!s.frontDoor || !s.report || s.load || s.menuAsked) return;
    if (!IsFrontDoorMode(s, s.sceneName) || !s.report->finished()) return;
    s.menuAsked = true;
    ++s.nextMode;
    if (s.nextMode >= s.modes.size()) {
        s.world->quitRequested = true;
        return;
    }
    s.world->GetSystem<SceneLoading>().LoadSceneAsync(kMenuSceneName);
}

}  // namespace

GameSession::GameSession(std::unique_ptr<State> state) : s_(std::move(state)) {}

GameSession::~GameSession() { Finish(); }

World& GameSession::CurrentWorld() { return *s_->world; }
const std::string& GameSession::CurrentScene() const { return s_->sceneName; }
bool GameSession::LoadingScene() const { return s_->load != nullptr; }
bool GameSession::FreeingOldScenes() const { return !s_->retired.empty(); }
int64_t GameSession::Switches() const { return s_->switches; }

std::unique_ptr<GameSession> GameSession::Start(std::span<const std::string_view> args, std::ostream& out,
                                                std::ostream& err, int& status, const ExtraScenes& extraScenes) {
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
    if (extraScenes) extraScenes(registry);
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
    if (o.autoplaySkillAsked && !o.autoplay) {
        err << "isle-rush: --autoplay-skill says how --autoplay plays; add --autoplay\n";
        status = 2;
        return nullptr;
    }
    s->scene = scene;
    s->sceneName = o.scene;
    s->played = {o.scene};
    if (!o.modes.empty()) {
        std::vector<std::string> known;
        for (const char* m : autoplay::kFrontDoorModes)
            if (registry.Find(m) && registry.Find(m)->autoplay) known.emplace_back(m);
        std::vector<std::string> modes = o.modes;
        if (modes.size() == 1 && modes[0] == "all") modes = known;
        for (const std::string& m : modes) {
            if (std::find(known.begin(), known.end(), m) != known.end()) continue;
            err << "isle-rush: --modes: unknown mode '" << m << "'; known modes: " << JoinNames(known) << " (or all)\n";
            status = 2;
            return nullptr;
        }
        if (!o.autoplay || o.scene != kMenuSceneName) {
            err << "isle-rush: --modes plays the modes through the " << kMenuSceneName << " scene; run it with --autoplay"
                << (o.scene != kMenuSceneName ? std::string(" and --scene ") + kMenuSceneName : std::string()) << '\n';
            status = 2;
            return nullptr;
        }
        s->modes = std::move(modes);
        // Without --levels each mode plays one level.
        s->levelsPerMode = o.levels > 0 ? o.levels : 1;
    } else if (o.autoplay && o.scene == kMenuSceneName) {
        // From the menu without a list: the first card, the race, played as its own autoplay plays.
        s->modes = {autoplay::kFrontDoorModes[0]};
        s->levelsPerMode = o.levels;
    }
    s->frontDoor = !s->modes.empty();
    for (const ScreenshotAt& shot : o.screenshotsAt) {
        if (shot.frame > 0 || scene->FindMoment(shot.moment)) continue;
        bool inAMode = std::any_of(s->modes.begin(), s->modes.end(),
                                   [&](const std::string& m) { return registry.Find(m)->FindMoment(shot.moment); });
        if (inAMode) continue;
        err << "isle-rush: --screenshot-at needs a frame of at least 1 or a moment ("
            << (scene->moments.empty() ? "none in " + o.scene : scene->MomentNames()) << "), not '" << shot.moment << "'\n";
        status = 2;
        return nullptr;
    }
    s->shotTaken.assign(o.screenshotsAt.size(), false);
    if (o.startLevel > 0 && scene->levels == 0) {
        if (o.scene == kMenuSceneName)
            err << "isle-rush: --level " << o.startLevel << ": the menu's cards show the level reached; a mode played from it starts at level "
                << o.startLevel << '\n';
        else
            err << "isle-rush: --level " << o.startLevel << " is not used: " << o.scene << " has no levels\n";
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
    // A folder given on the command line that cannot hold the settings is a bad value, found before
    // anything is played; the default folder is not the player's choice, so the game plays on and
    // says at once that its progress will not be kept.
    const bool dataDirChosen = !o.dataDir.empty();
    if (!dataDirChosen) o.dataDir = DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (std::string why = UnusableDataDir(o.dataDir); !why.empty()) {
        if (dataDirChosen) {
            err << "isle-rush: --data-dir " << o.dataDir.string() << " cannot keep the settings (" << why
                << "); give a folder the game can write\n";
            status = 2;
            return nullptr;
        }
        err << "isle-rush: warning: the data folder " << o.dataDir.string() << " cannot keep the settings (" << why
            << "); this game's progress will not be kept (--data-dir DIR picks another folder)\n";
    }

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
#ifndef __EMSCRIPTEN__
        // In a browser the page paces its animation frames itself; a wait here would block the page.
        s->pacer = std::make_unique<FramePacer>(SteadyPacingClock(), kHeadlessFramerate);
#endif
    }
#endif
    s->world = MakeWorld(*s, s->renderer);
    World& world = *s->world;
#ifdef ISLE_HAS_AUDIO
    // Headless runs and --mute never open a sound device; the run's later scenes play on this one.
    if (!o.headless && !o.mute) {
        DriverAllocations quiet;
        world.GetSystem<audio::GameAudio>().OpenDefaultDevice();
    }
#endif
    s->report = PrepareWorld(*s, world, o.scene);
    registry.Build(o.scene, world);
    FinishWorld(*s, world, o.scene, *scene);
    WatchMoments(*s);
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
            s.shotTaken[i] = true;
            std::string error;
            if (window->SaveScreenshot(shot.file, error)) {
                *s.out << "screenshot: " << shot.file.string() << " ("
                       << (shot.frame > 0 ? "frame " + std::to_string(s.frames) : shot.moment) << ")\n";
            } else {
                *s.err << "isle-rush: " << error << '\n';
                s.status = 1;
            }
        }
        bool last = ShouldStop(world, s.frames, o) || EscapeQuits(world);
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
        if (EscapeQuits(world)) return s.running = false;
    }
#endif
    FollowFrontDoor(s);
    FreeRetiredWorlds(s);
    ServeSceneLoads(s);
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
        *s.out << "Isle Rush: " << s.frames << " frames of ";
        for (size_t i = 0; i < s.played.size(); ++i) *s.out << (i ? ", " : "") << s.played[i];
        *s.out << '\n';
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
    // A picture asked for and never taken is a failed run for the script that waits for the file.
    for (size_t i = 0; i < s.o.screenshotsAt.size(); ++i) {
        if (s.shotTaken[i]) continue;
        const ScreenshotAt& shot = s.o.screenshotsAt[i];
        *s.err << "isle-rush: --screenshot-at " << (shot.frame > 0 ? "frame " + std::to_string(shot.frame) : "'" + shot.moment + "'")
               << " never came in " << s.frames << " frames; nothing was written to " << shot.file.string() << '\n';
        s.status = 1;
    }
    // A scene still being prepared goes first, with its own values in place.
    if (s.load && s.load->world) {
        s.load->statics.Apply();
        s.load->world->console().echo = nullptr;
        s.load->world.reset();
    }
    s.load.reset();
    s.retired.clear();
    s.world->console().echo = nullptr;
    s.world.reset();
    if (!s.settings->Save()) s.status = s.status ? s.status : 1;
    s.settings.reset();
#ifdef ISLE_HAS_RENDER
    s.drawing.reset();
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
