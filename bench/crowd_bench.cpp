// The crowd run's navigation: cutting the mesh of the largest arena, and one frame of a crowd run
// with 200 agents (four crowds following their leaders and free bots patrolling), logic, physics
// and navigation together, with the heap allocations of each frame (Detour's own allocator
// counted too).
#include <recastnavigation/DetourAlloc.h>

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include "content/crowdrun/CrowdLevels.h"
#include "content/crowdrun/CrowdPrefabs.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "framework/GameEvent.h"
#include "game/enemies/AgentMove.h"
#include "game/enemies/EnemyMove.h"
#include "navigation/NavMeshAgent.h"
#include "navigation/NavigationWorld.h"
#include "physics/Physics.h"
#include "physics/PhysicsWorld.h"

namespace {

using namespace isle;

void* DetourAlloc(size_t n, dtAllocHint) { return bench::CountedAlloc(n); }
void Free(void* p) { bench::CountedFree(p); }
const bool kCounted = [] {
    dtAllocSetCustom(DetourAlloc, Free);
    return true;
}();

WorldOptions Options() {
    WorldOptions o;
    o.captureFramerate = 60;
    return o;
}

struct BigArena {
    SettingsStore settings;
    World world{Options()};
    std::vector<Ref<Transform>> points;
    GameObject* arena;
    BigArena() {
        const auto& table = crowdrun::CrowdLevelTable();
        arena = crowdrun::BuildArena(world, static_cast<int>(table.size()) - 1, table.back(), points);
        arena->SetActive(true);
    }
};

void BM_NavMeshBuildLargestArena(benchmark::State& state) {
    BigArena a;
    NavigationWorld& nav = a.world.GetSystem<NavigationWorld>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.Build());
    state.counters["polygons"] = nav.PolygonCount();
    state.counters["arena_m"] = crowdrun::CrowdLevelTable().back().arenaHalf * 2;
}
BENCHMARK(BM_NavMeshBuildLargestArena)->Unit(benchmark::kMillisecond);

// 4 leaders with 39 followers each, and 40 free bots patrolling: 200 agents on the mesh.
struct CrowdsInPlay : BigArena {
    NavigationWorld& nav = world.GetSystem<NavigationWorld>();
    CrowdsInPlay() {
        nav.Build();
        std::vector<GameObject*> leaders;
        for (int i = 0; i < 4; ++i) {
            float x = -12.f + 8.f * static_cast<float>(i);
            leaders.push_back(crowdrun::BuildRival(world, i, {x, 0, 0}, points, 200));
        }
        std::vector<AgentMove*> bots;
        for (int i = 0; i < 196; ++i) {
            Vec3 at(-20.f + static_cast<float>(i % 14) * 3.f, 0, -20.f + static_cast<float>(i / 14) * 3.f);
            Vec3 on = at;
            nav.SamplePosition(at, 3, on);
            bots.push_back(crowdrun::BuildBot(world, nullptr, on, false, points)->GetComponent<AgentMove>());
        }
        world.Step(2);
        for (int i = 0; i < 156; ++i) bots[i]->JoinLeader(leaders[i % 4]->transform());
        GameEvent::Trigger(events::SectionStart);
        // Crowds run to their spots and settle into steady play.
        world.Step(300);
    }
};

// Counts the crowd changes (each raises "CHECKPOS" for a new ranking).
struct Changes : EventListener<GameEvent> {
    long count = 0;
    void OnEvent(const GameEvent& e) override { count += e.Is(events::CHECKPOS); }
};

void BM_FrameWith200Agents(benchmark::State& state) {
    CrowdsInPlay c;
    Changes changes;
    EventStartListening<GameEvent>(&changes);
    const long a0 = bench::AllocationCount();
    for (auto _ : state) c.world.Step();
    EventStopListening<GameEvent>(&changes);
    state.counters["agents"] = c.nav.AgentCount();
    state.counters["crowd_changes_per_frame"] =
        benchmark::Counter(static_cast<double>(changes.count), benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - a0), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameWith200Agents)->Unit(benchmark::kMicrosecond);

// Its shares: the crowd's update alone, and one physics step alone.
void BM_CrowdUpdateWith200Agents(benchmark::State& state) {
    CrowdsInPlay c;
    for (auto _ : state) c.nav.OnUpdate(1.f / 60.f, 1.f / 60.f);
}
BENCHMARK(BM_CrowdUpdateWith200Agents)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepWith200Agents(benchmark::State& state) {
    CrowdsInPlay c;
    PhysicsWorld& physics = c.world.GetSystem<PhysicsWorld>();
    for (auto _ : state) physics.OnPhysicsStep(0.02f);
}
BENCHMARK(BM_PhysicsStepWith200Agents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
