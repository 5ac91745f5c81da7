// One physics step of a busy island: 200 dynamic bodies resting and colliding on the ground, a few
// knocked up again every half second, and 50 trigger zones they sit in, with the contact hooks
// delivered. Reports the time per step and the heap allocations per step in steady state (ours
// through operator new, Bullet's through its allocator hook). Also a ray cast and a sphere overlap.
#include <atomic>

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include "engine/World.h"
#include "physics/Physics.h"
#include "physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"

namespace {
std::atomic<long> g_bulletAllocations{0};  // of all the program's allocations, those through Bullet's allocator

void* BulletAlloc(size_t n) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return bench::CountedAlloc(n);
}

using namespace isle;

struct HookCounter : Component {
    int heard = 0;
    void OnCollisionEnter(const Collision& c) override { heard += c.contactCount; }
    void OnCollisionExit(const Collision&) override { ++heard; }
    void OnTriggerEnter(Collider*) override { ++heard; }
    void OnTriggerExit(Collider*) override { ++heard; }
};

struct Island {
    World world;
    PhysicsWorld& physics;
    std::vector<RigidBody*> bodies;
    int step = 0;
    bool knocks = true;

    Island() : world(), physics(world.GetSystem<PhysicsWorld>()) {
        GameObject* ground = world.CreateObject("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {60, 1, 60}; });
        for (int i = 0; i < 200; ++i) {
            GameObject* go = world.CreateObject("Crate");
            float x = static_cast<float>(i % 20) * 1.6f - 16, z = static_cast<float>(i / 20 % 5) * 1.6f - 4;
            go->transform()->SetPosition({x, 0.5f + static_cast<float>(i / 100) * 1.1f, z});
            bodies.push_back(go->AddComponent<RigidBody>());
            if (i % 2) go->AddComponent<BoxCollider>();
            else go->AddComponent<SphereCollider>();
            go->AddComponent<HookCounter>();
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* zone = world.CreateObject("Zone");
            zone->transform()->SetPosition({static_cast<float>(i % 10) * 3.2f - 16, 1, static_cast<float>(i / 10) * 1.6f - 4});
            zone->AddComponent<BoxCollider>([](BoxCollider& b) {
                b.size = {2, 2, 1};
                b.isTrigger = true;
            });
            zone->AddComponent<HookCounter>();
        }
        for (int i = 0; i < 300; ++i) Step();
    }

    void Step() {
        // Every half second ten bodies are knocked up, so contacts keep starting and ending.
        if (++step % 25 == 0 && knocks)
            for (int k = 0; k < 10; ++k) bodies[(step / 25 * 37 + k * 19) % bodies.size()]->AddForce({0, 4, 0}, ForceMode::VelocityChange);
        physics.OnPhysicsStep(0.02f);
    }
};

// Argument 1: bodies are knocked up now and then; 0: the pile settles and stays.
void BM_PhysicsStep(benchmark::State& state) {
    btAlignedAllocSetCustom(BulletAlloc, bench::CountedFree);
    Island island;
    island.knocks = state.range(0) != 0;
    long before = bench::AllocationCount(), bulletBefore = g_bulletAllocations.load();
    for (auto _ : state) island.Step();
    double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / steps);
    state.counters["in_bullet"] = benchmark::Counter(static_cast<double>(g_bulletAllocations.load() - bulletBefore) / steps);
    state.counters["touching_pairs"] = island.physics.TouchingPairCount();
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    btAlignedAllocSetCustom(BulletAlloc, bench::CountedFree);
    Island island;
    RaycastHit hit;
    long before = bench::AllocationCount();
    int hits = 0;
    for (auto _ : state) hits += Physics::Raycast({0, 10, 0}, {0.1f, -1, 0.05f}, hit, 50, kAllLayers);
    long allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_query"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    btAlignedAllocSetCustom(BulletAlloc, bench::CountedFree);
    Island island;
    Collider* found[50];
    long before = bench::AllocationCount();
    int n = 0;
    for (auto _ : state) n += Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 4, found, 50);
    long allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_query"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
