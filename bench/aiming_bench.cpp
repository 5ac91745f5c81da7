// One frame of a drag: the player's thrower aiming its weapon at the cursor and redrawing the arc,
// with the heap allocations per frame counted (steady play should make none).
#include <cmath>

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include "engine/Animator.h"
#include "engine/LineRenderer.h"
#include "engine/World.h"
#include "game/combat/ProjectileArc.h"
#include "game/combat/ThrowController.h"
#include "game/combat/WeaponMgr.h"
#include "game/combat/WeaponScript.h"
#include "game/core/ObjectPooler.h"
#include "physics/Physics.h"

namespace {

using namespace isle;

// Times World::Step while the pointer is held down and the aim target keeps moving. One prefab
// serves both the pool and the weapon manager, and the player's controller is wired to its hand,
// launch point, cursor and arc before the first step. The section is then started and the press
// queued, so the timed loop only has to move the cursor and step the world.
PrefabRef WeaponPrefab() {
    return MakePrefab(
        "Axe",
        [](GameObject& root) {
            root.AddComponent<RigidBody>();
            root.AddComponent<BoxCollider>();
            root.AddComponent<WeaponScript>();
        },
        "Weapon");
}

void BM_AimingFrame(benchmark::State& state) {
    WorldOptions options;
    options.captureFramerate = 60;
    World world(options);
    auto prefab = WeaponPrefab();
    world.CreateObject("Pool")->AddComponent<ObjectPooler>(
        [&](ObjectPooler& p) { p.itemsToPool.push_back({prefab, 2, true, true}); });
    world.CreateObject("Weapons")->AddComponent<WeaponMgr>([&](WeaponMgr& m) { m.weaponTemplates = {prefab}; });
    auto* arcObj = world.CreateObject("Arc");
    arcObj->AddComponent<LineRenderer>();
    auto* arc = arcObj->AddComponent<ProjectileArc>();
    auto* cursor = world.CreateObject("Cursor");
    cursor->transform()->SetPosition({1, 0, 10});

    ThrowController* thrower = nullptr;
    {
        // The scope closes before the first Step, with the player, its children and its components
        // all put together inside it.
        World::BuildScope scope(world);
        auto* player = world.CreateObject("Player");
        player->tag = "Player";
        auto* hand = world.CreateObject("Hand", player->transform());
        auto* launch = world.CreateObject("Launch", player->transform());
        launch->transform()->SetLocalPosition({0, 1.5f, 0.5f});
        player->AddComponent<Animator>();
        thrower = player->AddComponent<ThrowController>([&](ThrowController& t) {
            t.hand = hand->transform();
            t.dotStartPoit = launch->transform();
            t.targetCursor = cursor->transform();
            t.projectileArc = arc;
        });
    }
    world.Step();
    GameEvent::Trigger("SectionStart");
    for (int i = 0; i < 30; ++i) world.Step();
    // No release is ever queued, so the pointer stays down through the measured frames. The Step
    // after it runs the frame of the press before counting starts.
    world.input().QueuePointerDown({540, 900});
    world.Step();

    float sway = 0;
    long before = bench::AllocationCount();
    for (auto _ : state) {
        // The sweep keeps x within 3 of the centre and repeats about every 628 frames (2π / 0.01);
        // the first frame puts x near 0.03.
        sway += 0.01f;
        cursor->transform()->SetPosition({std::sin(sway) * 3, 0, 10});
        world.Step();
    }
    long allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
    // Reads through weaponScript, so the thrower must have a weapon when the loop ends.
    benchmark::DoNotOptimize(thrower->weaponScript->currentSpeed);
}
BENCHMARK(BM_AimingFrame);

}  // namespace

BENCHMARK_MAIN();
