// A bomb's blast over fifty crates and a ragdoll: both sphere queries into the bomb's own buffer,
// the pushes, the knock-down and the delayed vanishing, with the heap allocations per blast counted.

#include <benchmark/benchmark.h>

#include "game/enemies/ExlpodeMe.h"
#include "game/enemies/RagdollScript.h"
#include "physics/Physics.h"
#include "tween/Tween.h"
#include "support/AllocationCounter.h"

namespace {

using namespace isle;

// Measures one Explode call at a time on a scene that is put back between calls. The crates, the
// enemy's hips and the bomb itself all come from the same helper, as kinematic boxes without
// gravity. Each pass counts and times the blast, then pauses the clock while reset revives what
// the blast changed and steps the world once.
GameObject* Crate(World& w, Vec3 pos, Transform* parent = nullptr) {
    auto* go = w.CreateObject("Crate", parent);
    go->transform()->SetPosition(pos);
    go->AddComponent<RigidBody>([](RigidBody& rb) {
        rb.SetKinematic(true);
        rb.SetUseGravity(false);
    });
    go->AddComponent<BoxCollider>([](BoxCollider& c) { c.size = Vec3(0.3f); });
    return go;
}

void BM_Blast(benchmark::State& state) {
    WorldOptions options;
    options.captureFramerate = 60;
    World world(options);
    std::vector<GameObject*> crates;
    // Ten columns by five rows: i = 37 lands at x 2.5, z 4. The farthest crate is about 6.7 from
    // the bomb, well inside its radius of 12.
    for (int i = 0; i < 50; ++i)
        crates.push_back(Crate(world, {static_cast<float>(i % 10) - 4.5f, 0, static_cast<float>(i / 10) + 1}));
    auto* enemy = world.CreateObject("Enemy");
    enemy->tag = "Enemy";
    auto* hips = Crate(world, {0, 1, -2}, enemy->transform());
    auto* ragdoll = enemy->AddComponent<RagdollScript>([&](RagdollScript& r) { r.parentRagdoll = hips->transform(); });
    auto* bombGo = Crate(world, {0, 0, 0});
    auto* bomb = bombGo->AddComponent<ExlpodeMe>([](ExlpodeMe& b) {
        b.affectOthers = true;
        b.radius = 12;
        b.layerCheck = kAllLayers;
        // reset disables the bomb and the same pointer explodes again, so it has to outlive being
        // switched off.
        b.destroyOnDisable = false;
    });
    world.Step();

    auto reset = [&] {
        // Tweens go first, so that nothing still pending from the last blast can act on objects
        // restored below.
        Tweens::Kill(nullptr);
        world.GetSystem<TweenScheduler>().KillAll();
        bombGo->SetActive(false);
        bombGo->SetActive(true);
        for (auto* c : crates) {
            c->SetActive(true);
            c->GetComponent<RigidBody>()->SetKinematic(true);
        }
        hips->SetActive(true);
        enemy->SetActive(false);
        enemy->SetActive(true);
        world.Step();
    };
    bomb->Explode();  // warm up
    reset();
    long allocs = 0;
    for (auto _ : state) {
        long before = bench::AllocationCount();
        bomb->Explode();
        // PauseTiming stops the clock but not the allocation counter, so the difference is taken
        // around Explode alone and reset's allocations stay out of the sum.
        allocs += bench::AllocationCount() - before;
        state.PauseTiming();
        reset();
        state.ResumeTiming();
    }
    state.counters["allocs_per_blast"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
    benchmark::DoNotOptimize(ragdoll->GotAimed);
}
BENCHMARK(BM_Blast);

}  // namespace

BENCHMARK_MAIN();
