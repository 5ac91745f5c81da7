// A game event raised to 30 listeners: our bus beside boost::signals2 doing the same work, with the
// heap allocations per raise counted.

#include <benchmark/benchmark.h>
#include <boost/signals2.hpp>

#include "framework/GameEvent.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int kListeners = 30;

struct Listener : isle::EventListener<isle::GameEvent> {
    int heard = 0;
    void OnEvent(const isle::GameEvent& e) override {
        heard += e.Is(isle::events::SectionCompleted) && e.HasValue("Player");
    }
};

void BM_GameEventBus(benchmark::State& state) {
    isle::World world;
    std::vector<Listener> listeners(kListeners);
    for (auto& l : listeners) isle::EventStartListening<isle::GameEvent>(&l);
    isle::GameEvent::Trigger("SectionCompleted", "Player");  // warm up
    long before = bench::AllocationCount();
    for (auto _ : state) isle::GameEvent::Trigger("SectionCompleted", "Player");
    long allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_raise"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
    benchmark::DoNotOptimize(listeners[0].heard);
    for (auto& l : listeners) isle::EventStopListening<isle::GameEvent>(&l);
}
BENCHMARK(BM_GameEventBus);

// The same record delivered through boost::signals2 to the same 30 handlers, by reference as well.
void BM_Signals2(benchmark::State& state) {
    boost::signals2::signal<void(const isle::GameEvent&)> signal;
    std::vector<Listener> listeners(kListeners);
    for (auto& l : listeners) signal.connect([&l](const isle::GameEvent& e) { l.OnEvent(e); });
    auto raise = [&] {
        isle::GameEvent e;
        e.EventName = "SectionCompleted";
        e.EventValue.emplace("Player");
        signal(e);
    };
    raise();
    long before = bench::AllocationCount();
    for (auto _ : state) raise();
    long allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_raise"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
    benchmark::DoNotOptimize(listeners[0].heard);
}
BENCHMARK(BM_Signals2);

}  // namespace

BENCHMARK_MAIN();
