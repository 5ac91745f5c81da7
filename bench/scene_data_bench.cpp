// The scene-side work of one frame of play, with no window: the visibility pass over 300 renderers
// and two cameras, 60 animators with clip events, 10 particle systems and 10 trails, and a GUI tap
// hit-test on a screen of 40 buttons; heap allocations per frame counted.
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GuiSystem.h"
#include "engine/Image.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/RenderScene.h"
#include "engine/TrailRenderer.h"
#include "engine/World.h"
#include "support/AllocationCounter.h"

namespace {

using namespace isle;

// Listens for clip events only: the constructor turns frame hooks off, so the 60 receivers add no
// per-frame hook calls to the measurement.
struct Receiver : Component, AnimationEventReceiver {
    int heard = 0;
    Receiver() { receivesFrameHooks_ = false; }
    void OnAnimationEvent(std::string_view) override { ++heard; }
};

// Fills a world for both benchmarks. The shared material and controller are held by reference in
// the setup callbacks, which may therefore run only while this function does.
void BuildScene(World& w) {
    auto cam = w.CreateObject("Main");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 10, -20});
    cam->transform()->SetEulerAngles({25, 0, 0});
    cam->AddComponent<Camera>();
    auto second = w.CreateObject("Sky");
    second->transform()->SetPosition({0, 60, 0});
    second->transform()->SetEulerAngles({90, 0, 0});
    // The second view covers 0.3 by 0.3 of the screen, ending exactly at its edge (0.7 + 0.3 = 1),
    // so the visibility pass has a second camera to serve.
    second->AddComponent<Camera>([](Camera& c) { c.rect = {0.7f, 0.7f, 0.3f, 0.3f}; });

    auto mat = Material::Create("Ground", Color(0.4f, 0.8f, 0.3f));
    for (int i = 0; i < 300; ++i) {
        auto go = w.CreateObject("Block");
        // Blocks form 20 columns, 3 apart, and 15 rows, 6 apart. Block 47 is in column 7 and row
        // 2, at x = -9 and z = -8.
        go->transform()->SetPosition({static_cast<float>(i % 20) * 3 - 30, 0, static_cast<float>(i / 20) * 6 - 20});
        go->AddComponent<MeshRenderer>([&](MeshRenderer& r) { r.Set(Mesh::Cube(), mat); });
    }
    auto ctrl = std::make_shared<AnimatorController>();
    // Idle loops and carries two Step events within its 1.2 length, so animators in it keep
    // producing events. Throw plays once and goes back to Idle when its clip ends.
    ctrl->State("Idle", 1.2f, true, {{0.3f, "Step"}, {0.9f, "Step"}}).State("Throw", 0.8f, false, {{0.4f, "WeaponThrow"}});
    ctrl->Trigger("throw").OnTrigger("Idle", "Throw", "throw").OnClipEnd("Throw", "Idle");
    for (int i = 0; i < 60; ++i) {
        auto go = w.CreateObject("Enemy");
        go->AddComponent<Animator>([&](Animator& a) {
            a.controller = ctrl;
            // An empty hook, so calling it is part of the frame but posing costs nothing.
            a.poseHook = [](Animator&, std::string_view, float) {};
        });
        go->AddComponent<Receiver>();
    }
    for (int i = 0; i < 10; ++i) {
        auto go = w.CreateObject("Sparks");
        go->AddComponent<ParticleSystem>([](ParticleSystem& p) {
            // At 40 particles a second, each living one second, about 40 are alive at once, well
            // under the cap of 100.
            p.rateOverTime = 40;
            p.startLifetime = 1;
            p.maxParticles = 100;
        });
        w.CreateObject("Weapon")->AddComponent<TrailRenderer>();
    }
    auto canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 40; ++i) {
        auto b = w.CreateObject("Button", canvas->transform());
        b->AddComponent<RectTransform>([&](RectTransform& r) {
            r.anchorMin = r.anchorMax = {0, 0};
            // Five columns 200 apart and eight rows 250 apart. Button 17 lands in column 2 and row
            // 3, at 500, 950. Widths of 180 leave gaps of 20 between neighbours.
            r.anchoredPosition = {static_cast<float>(100 + (i % 5) * 200), static_cast<float>(200 + (i / 5) * 250)};
            r.sizeDelta = {180, 120};
        });
        b->AddComponent<Image>();
        b->AddComponent<Button>();
    }
}

void BM_SceneFrame(benchmark::State& state) {
    WorldOptions o;
    o.captureFramerate = 60;
    World w(o);
    BuildScene(w);
    // At 60 frames a second this is two seconds, twice the particle lifetime.
    w.Step(120);  // particles reach their steady count, trails their length
    long before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        w.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / frames);
    state.counters["renderers"] = static_cast<double>(w.GetSystem<RenderScene>().Renderers().size());
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

void BM_GuiHitTest(benchmark::State& state) {
    World w;
    BuildScene(w);
    auto& gui = w.GetSystem<GuiSystem>();
    // One query before the count is read keeps any first-query cost out of the result.
    gui.RaycastTop({500, 500});
    long before = bench::AllocationCount();
    float x = 0;
    for (auto _ : state) {
        // The tap moves right by 7 each time and returns to 0 after reaching 1001, so successive
        // tests ask about different points along one line.
        x = x > 1000 ? 0 : x + 7;
        benchmark::DoNotOptimize(gui.ButtonAt({x, 900}));
    }
    state.counters["allocs_per_test"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / state.iterations());
}
BENCHMARK(BM_GuiHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
