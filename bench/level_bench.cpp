// Each mode's own cost (the race's, the crowd run's, the tube race's): each level of its table played headless by autoplay, frame by frame, with its
// islands and enemies, the CPU time of each frame (logic plus physics: median and 95th percentile),
// the heap allocations of each frame in steady play (after the level is built and the first throws
// are out; ours through operator new and Bullet's as its pool counts them) and the peak memory of
// the process. A second benchmark steps the physics alone in the middle of play, to tell its share
// of a frame.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include "content/BuiltInScenes.h"
#include "content/autoplay/Taps.h"
#include "content/bombdrive/BombDriveScene.h"
#include "content/bombdrive/Levels.h"
#include "content/throwrace/Levels.h"
#include "content/crowdrun/CrowdLevels.h"
#include "content/crowdrun/CrowdRules.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "content/tuberun/Track.h"
#include "content/tuberun/TubeRunScene.h"
#include "engine/Button.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "framework/GameEvent.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/core/MyGameManager.h"
#include "physics/BulletAllocator.h"
#include "physics/PhysicsWorld.h"

namespace {

using namespace isle;

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Watches the level's flow: when play starts and when the level ends.
struct Flow : EventListener<GameEvent> {
    bool started = false, ended = false, won = false;
    int64_t startFrame = 0;
    void OnEvent(const GameEvent& e) override {
        if (e.EventName == "SectionStart" && !started) {
            started = true;
            startFrame = Time::FrameCount();
        }
        if (started && (e.EventName == "SectionCompleted" || (e.EventName == "GameOver" && e.HasValue("Player")))) {
            if (!ended) won = e.EventName == "SectionCompleted" && e.HasValue("Player");
            ended = true;
        }
    }
};

struct Race {
    SettingsStore settings;  // in memory: nothing stored between runs
    World world;
    Flow flow;
    static WorldOptions Options() {
        WorldOptions o;
        o.captureFramerate = 60;
        o.seed = 1;
        return o;
    }
    // `level` counts from 1, as the player sees it; 0 plays the level reached (the first).
    explicit Race(int level = 0, const char* scene = throwrace::kSceneName) : world(Options()) {
        SceneRegistry registry;
        RegisterBuiltInScenes(registry);
        registry.Build(scene, world);
        if (level > 0) MyGameManager::CurLevelNum = level - 1;
        // Each mode brings its own player.
        if (const SceneEntry* entry = registry.Find(scene); entry && entry->autoplay) entry->autoplay(world);
        EventStartListening<GameEvent>(&flow);
    }
    ~Race() { EventStopListening<GameEvent>(&flow); }
};

long PeakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Steady play starts a second after the start button: the level is built, the pool has handed out
// the first weapons and every routine has run once.
constexpr int kSettleFrames = 60;

// With ISLE_TRACE_ALLOCS set, every allocation of a steady frame (ours and Bullet's heap blocks)
// writes its call stack to stderr: `level_bench ... 2>&1 >/dev/null | scripts/alloc-stacks`.
bool TraceWanted() {
    static const bool wanted = std::getenv("ISLE_TRACE_ALLOCS") != nullptr;
    return wanted;
}
void WatchBulletForTrace() {
    if (bench::Tracing()) bench::WriteStack();
}
void TraceSteadyFrame(bool steady) {
    if (!TraceWanted()) return;
    if (steady) WatchBulletHeap(WatchBulletForTrace);
    bench::TraceAllocations(steady);
}

void BM_LevelPlayedByAutoplay(benchmark::State& state, const char* scene) {
    std::vector<double> frameSeconds;
    std::vector<long> frameAllocations;
    int64_t frames = 0;
    int islands = 0, enemies = 0;
    bool won = false;
    long bulletAllocations = 0;  // of the frames' allocations, those Bullet's pool took from the heap
    for (auto _ : state) {
        Race race(static_cast<int>(state.range(0)), scene);
        frameSeconds.clear();
        frameAllocations.clear();
        bulletAllocations = 0;
        frameSeconds.reserve(8000);
        frameAllocations.reserve(8000);
        while (!race.flow.ended && race.world.time().frameCount < 20000) {
            TraceSteadyFrame(race.flow.started && race.world.time().frameCount + 1 > race.flow.startFrame + kSettleFrames);
            const long b0 = BulletAllocationCount().fromHeap;
            const long a0 = bench::AllocationCount() + b0;
            const double t0 = ThreadSeconds();
            race.world.Step();
            const double t1 = ThreadSeconds();
            const long b1 = BulletAllocationCount().fromHeap;
            const long a1 = bench::AllocationCount() + b1;
            TraceSteadyFrame(false);
            if (race.flow.started && race.world.time().frameCount > race.flow.startFrame + kSettleFrames) {
                frameSeconds.push_back(t1 - t0);
                frameAllocations.push_back(a1 - a0);
                bulletAllocations += b1 - b0;
            }
        }
        frames = race.world.time().frameCount;
        won = race.flow.won;
        if (auto* builder = LevelSectionSpawner::Instance()) {
            islands = static_cast<int>(builder->listSections.size());
            enemies = builder->enemiesInLevel();
        }
    }
    if (frameSeconds.empty()) {
        state.SkipWithError("the level never got going");
        return;
    }
    std::vector<double> sorted = frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    long allocations = 0, framesWithAllocations = 0, worst = 0;
    for (long a : frameAllocations) {
        allocations += a;
        framesWithAllocations += a > 0;
        worst = std::max(worst, a);
    }
    state.counters["islands"] = islands;
    state.counters["enemies"] = enemies;
    state.counters["won"] = won;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["steady_frames"] = static_cast<double>(sorted.size());
    state.counters["median_frame_us"] = sorted[sorted.size() / 2] * 1e6;
    state.counters["p95_frame_us"] = sorted[sorted.size() * 95 / 100] * 1e6;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(sorted.size());
    // The whole count too: a single allocation in the run shows as 1, not as a rounded fraction.
    state.counters["steady_allocs"] = static_cast<double>(allocations);
    state.counters["bullet_allocs_per_frame"] = static_cast<double>(bulletAllocations) / static_cast<double>(sorted.size());
    state.counters["frames_that_allocate"] = static_cast<double>(framesWithAllocations);
    state.counters["worst_frame_allocs"] = static_cast<double>(worst);
    state.counters["peak_rss_MB"] = static_cast<double>(PeakKilobytes()) / 1024.0;
}
// One run a level of the table, first to last.
BENCHMARK_CAPTURE(BM_LevelPlayedByAutoplay, ThrowRace, throwrace::kSceneName)
    ->DenseRange(1, static_cast<int>(throwrace::LevelTable().size()))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelPlayedByAutoplay, CrowdRun, crowdrun::kSceneName)
    ->DenseRange(1, static_cast<int>(crowdrun::CrowdLevelTable().size()))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The tube race ("islands" counts its track sections).
BENCHMARK_CAPTURE(BM_LevelPlayedByAutoplay, TubeRun, tuberun::kSceneName)
    ->DenseRange(1, static_cast<int>(tuberun::LevelTable().size()))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The physics step alone, in the middle of play (four enemies' ragdolls, flying weapons, triggers).
void BM_PhysicsStepInPlay(benchmark::State& state) {
    Race race;
    while (!(race.flow.started && race.world.time().frameCount > race.flow.startFrame + 120)) race.world.Step();
    PhysicsWorld& physics = race.world.GetSystem<PhysicsWorld>();
    const long a0 = bench::AllocationCount() + BulletAllocationCount().fromHeap;
    for (auto _ : state) physics.OnPhysicsStep(0.02f);
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() + BulletAllocationCount().fromHeap - a0), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStepInPlay)->Unit(benchmark::kMicrosecond);

// One frame of the race in play, whole, for comparison with the physics step above.
void BM_FrameInPlay(benchmark::State& state) {
    Race race;
    while (!(race.flow.started && race.world.time().frameCount > race.flow.startFrame + 120)) race.world.Step();
    const long a0 = bench::AllocationCount() + BulletAllocationCount().fromHeap;
    for (auto _ : state) race.world.Step();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() + BulletAllocationCount().fromHeap - a0), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameInPlay)->Unit(benchmark::kMicrosecond);

// The game's own player looking for a button to tap in the middle of the last race level (none is
// tappable there): the GUI's list of enabled buttons (world_search:0) against a search of the whole
// world's objects (world_search:1), as it looked before the list was kept.
void BM_TappableButtonInPlay(benchmark::State& state) {
    Race race(static_cast<int>(throwrace::LevelTable().size()));
    while (!(race.flow.started && race.world.time().frameCount > race.flow.startFrame + 120)) race.world.Step();
    const bool search = state.range(0) == 1;
    std::vector<Button*> found;
    for (auto _ : state) {
        Button* tappable = nullptr;
        if (search) {
            found.clear();
            race.world.FindObjectsOfType<Button>(found);
            for (Button* b : found)
                if (autoplay::Tappable(b, race.world)) {
                    tappable = b;
                    break;
                }
        } else {
            tappable = autoplay::FirstTappable(race.world);
        }
        benchmark::DoNotOptimize(tappable);
    }
    state.counters["objects"] = static_cast<double>(race.world.ObjectCount());
}
BENCHMARK(BM_TappableButtonInPlay)->ArgName("world_search")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// --- the bomb drive --------------------------------------------------------------------------------
// Each level of the drive played headless by its own autoplay over its whole clock: the cars on
// their spheres, the computer's drivers, mines, crates, the movers and the laser. The same figures
// as the race's: median and 95th-percentile CPU time of a frame, heap allocations a frame in steady
// play (a second after the start: the pool has handed out the first bombs), peak memory.
struct DriveRun {
    SettingsStore settings;
    World world;
    Flow flow;
    explicit DriveRun(int level) : world(Race::Options()) {
        SceneRegistry registry;
        RegisterBuiltInScenes(registry);
        registry.Build(bombdrive::kSceneName, world);
        MyGameManager::CurLevelNum = level - 1;
        bombdrive::AddDriveAutoPlayer(world);
        EventStartListening<GameEvent>(&flow);
    }
    ~DriveRun() {
        EventStopListening<GameEvent>(&flow);
        MyGameManager::CurLevelNum = 0;
    }
};

void BM_BombDriveLevel(benchmark::State& state) {
    std::vector<double> frameSeconds;
    std::vector<long> frameAllocations;
    int64_t frames = 0;
    bool won = false;
    int score = 0, rivalScore = 0;
    for (auto _ : state) {
        DriveRun run(static_cast<int>(state.range(0)));
        frameSeconds.clear();
        frameAllocations.clear();
        frameSeconds.reserve(8000);
        frameAllocations.reserve(8000);
        while (!run.flow.ended && run.world.time().frameCount < 12000) {
            TraceSteadyFrame(run.flow.started && run.world.time().frameCount + 1 > run.flow.startFrame + kSettleFrames);
            const long a0 = bench::AllocationCount() + BulletAllocationCount().fromHeap;
            const double t0 = ThreadSeconds();
            run.world.Step();
            const double t1 = ThreadSeconds();
            const long a1 = bench::AllocationCount() + BulletAllocationCount().fromHeap;
            TraceSteadyFrame(false);
            if (run.flow.started && run.world.time().frameCount > run.flow.startFrame + kSettleFrames) {
                frameSeconds.push_back(t1 - t0);
                frameAllocations.push_back(a1 - a0);
            }
        }
        frames = run.world.time().frameCount;
        won = run.flow.won;
        if (const MyGameManager* gm = MyGameManager::Instance()) {
            score = gm->scorePlayer();
            rivalScore = gm->scoreEnemy();
        }
    }
    if (frameSeconds.empty()) {
        state.SkipWithError("the level never got going");
        return;
    }
    std::vector<double> sorted = frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    long allocations = 0, framesWithAllocations = 0, worst = 0;
    for (long a : frameAllocations) {
        allocations += a;
        framesWithAllocations += a > 0;
        worst = std::max(worst, a);
    }
    state.counters["rivals"] = bombdrive::DrivePlanFor(static_cast<int>(state.range(0)) - 1).opponents;
    state.counters["won"] = won;
    state.counters["score"] = score;
    state.counters["rival_score"] = rivalScore;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["median_frame_us"] = sorted[sorted.size() / 2] * 1e6;
    state.counters["p95_frame_us"] = sorted[sorted.size() * 95 / 100] * 1e6;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(sorted.size());
    state.counters["steady_allocs"] = static_cast<double>(allocations);
    state.counters["frames_that_allocate"] = static_cast<double>(framesWithAllocations);
    state.counters["worst_frame_allocs"] = static_cast<double>(worst);
    state.counters["peak_rss_MB"] = static_cast<double>(PeakKilobytes()) / 1024.0;
}
BENCHMARK(BM_BombDriveLevel)
    ->DenseRange(1, static_cast<int>(bombdrive::DriveLevels().size()))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
