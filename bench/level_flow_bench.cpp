// The level flow's costs: a rebuild of a three-section level from the pool (restart, level start,
// one frame), and a steady frame while a screen fades and a ground colour fades, each with the heap
// allocations it makes counted.

#include <benchmark/benchmark.h>

#include "engine/CanvasGroup.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Settings.h"
#include "framework/LevelManager.h"
#include "game/camera/SetColor.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/core/MyGameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/ui/GUIManager.h"
#include "support/AllocationCounter.h"

namespace {

using namespace isle;

// Headless setup shared by both benchmarks. The raw pointers refer to objects that world creates,
// so they are usable only while this Scene lives. The constructor builds the prefabs first, then
// the pool, the ground, the builder, the GUI and the managers, because later callbacks capture
// what earlier lines made.
struct Scene {
    SettingsStore settings;  // in memory
    World world;
    MyGameManager* manager = nullptr;
    GUIManager* gui = nullptr;
    GameObject* panel = nullptr;
    SetColor* ground = nullptr;

    static WorldOptions Options() {
        WorldOptions o;
        o.captureFramerate = 60;
        return o;
    }
    Scene() : world(Options()) {
        std::vector<PrefabRef> templates;
        for (int t = 0; t < 3; ++t)
            templates.push_back(MakePrefab("Island" + std::to_string(t), [](GameObject& root) {
                for (int c = 0; c < 4; ++c) root.world().CreateObject("Part", root.transform());
            }, "Island" + std::to_string(t)));
        GameObject* poolRoot = world.CreateObject("Pool");
        poolRoot->AddComponent<ObjectPooler>([&](ObjectPooler& p) {
            p.parentPooledObj = poolRoot->transform();
            // The pool is filled from the same prefab refs that the level's sections list below,
            // which is what lets a rebuild draw its islands from the pool.
            for (auto& t : templates) p.itemsToPool.push_back({t, 2, false, true});
        });
        GameObject* env = world.CreateObject("Env");
        GameObject* g = world.CreateObject("Ground", env->transform());
        g->AddComponent<MeshRenderer>([](MeshRenderer& r) { r.sharedMaterials = {Material::Create("Sand", Color::White())}; });
        ground = g->AddComponent<SetColor>();
        world.CreateObject("Builder")->AddComponent<LevelSectionSpawner>([&](LevelSectionSpawner& b) {
            LevelData level;
            level.Enviroment = env->transform();
            level.PointsToSolve = 10;
            for (auto& t : templates) level.sectionEnviroments.push_back({t});
            b.levelsData = {level};
            b.SectionColors = {{}, {}};
        });
        panel = world.CreateObject("LevelCard");
        panel->AddComponent<CanvasGroup>();
        gui = world.CreateObject("GUI")->AddComponent<GUIManager>([&](GUIManager& gm) { gm.CanvasLevelScreen = panel; });
        manager = world.CreateObject("GameManager")->AddComponent<MyGameManager>();
        world.CreateObject("LevelManager")->AddComponent<LevelManager>();
        // One frame runs here, so neither benchmark times the very first frame of the new
        // components.
        world.Step();
    }
};

void BM_LevelRebuild(benchmark::State& state) {
    Scene s;
    auto rebuild = [&] {
        // The order matters: the level is restarted, the start event is raised on the restarted
        // level, and the step then runs the frame that follows both.
        s.manager->RestartLevel();
        GameEvent::Trigger("SectionStart");
        s.world.Step();
    };
    for (int i = 0; i < 4; ++i) rebuild();  // warm up
    // The count is a running total, so it is read after the warm-up, and the difference at the end
    // covers the timed rebuilds only.
    long before = bench::AllocationCount();
    for (auto _ : state) rebuild();
    state.counters["allocs_per_rebuild"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LevelRebuild);

void BM_FadingFrame(benchmark::State& state) {
    Scene s;
    int frame = 0;
    auto step = [&] {
        // Frames 0, 60 and 120 show the level screen and turn the ground red, while frames 30, 90
        // and 150 hide it and turn the ground white. Thirty frames at a capture rate of 60 make
        // 0.5 seconds, the length given to the colour change, so one fade fills the gap to the
        // next.
        if (frame % 30 == 0) {
            s.gui->SetLevelScreen(frame % 60 == 0, 0);
            s.ground->Color1 = frame % 60 == 0 ? Color::Red() : Color::White();
            s.ground->DoChangeColor(0.5f);
        }
        ++frame;
        s.world.Step();
    };
    // The warm-up passes through four switches, at frames 0, 30, 60 and 90, two in each direction.
    // Timing then starts at frame 120, which is itself a switch.
    for (int i = 0; i < 120; ++i) step();  // warm up: routine frames and tween records are recycled
    long before = bench::AllocationCount();
    for (auto _ : state) step();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FadingFrame);

}  // namespace

BENCHMARK_MAIN();
