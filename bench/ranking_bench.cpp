// One ranking of eight competitors' bars, asked for by "CHECKPOS" and run on the next frame, with
// the heap allocations per ranking counted (the bars are shuffled between rankings).

#include <benchmark/benchmark.h>

#include "game/ui/EliminateScript.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RankingManager.h"
#include "support/AllocationCounter.h"

namespace {

void BM_Ranking(benchmark::State& state) {
    isle::WorldOptions options;
    options.captureFramerate = 60;
    isle::World world(options);
    auto* list = world.CreateObject("Bars");
    std::vector<isle::ProgressBarWidget*> bars;
    for (int i = 0; i < 8; ++i) {
        auto* bar = world.CreateObject("Bar", list->transform())->AddComponent<isle::ProgressBarWidget>();
        bar->PlayerID = i == 0 ? "Player1" : "Bot" + std::to_string(i);
        bars.push_back(bar);
    }
    world.CreateObject("GUI")->AddComponent<isle::GUIManager>(
        [&](isle::GUIManager& g) { g.HealthBars.assign(bars.begin(), bars.end()); });
    world.CreateObject("Eliminate")->AddComponent<isle::EliminateScript>();
    world.CreateObject("Ranking")->AddComponent<isle::RankingManager>();
    world.Step();

    auto rank = [&](int round) {
        for (size_t i = 0; i < bars.size(); ++i) bars[i]->BarProgress = static_cast<float>((i * 5 + round) % 8) / 8.f;
        isle::GameEvent::Trigger("CHECKPOS");
        world.Step();
    };
    for (int i = 0; i < 4; ++i) rank(i);  // warm up
    int round = 0;
    long before = bench::AllocationCount();
    for (auto _ : state) rank(++round);
    long allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_ranking"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
}
BENCHMARK(BM_Ranking);

}  // namespace

BENCHMARK_MAIN();
