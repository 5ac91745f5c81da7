// A game event raised to 30 listeners: our bus beside boost::signals2 doing the same work, with the
// heap allocations per raise counted.

#include <benchmark/benchmark.h>
#include <boost/signals2.hpp>

#include "framework/GameEvent.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int kListeners = 30;

// Most of the game's listeners look at the name only; the level flow's look at the value too.
struct Listener : isle::EventListener<isle::GameEvent> {
    int heard = 0;
    void OnEvent(const isle::GameEvent& e) override {
        heard += e.Is(isle::events::SectionCompleted) && e.HasValue("Player");
    }
};
struct NameListener : isle::EventListener<isle::GameEvent> {
    int heard = 0;
    void OnEvent(const isle::GameEvent& e) override { heard += e.Is(isle::events::SectionCompleted); }
};

template <class L>
void BM_GameEventBus(benchmark::State& state) {
    isle::World world;
    std::vector<L> listeners(kListeners);
    for (auto& l : listeners) isle::EventStartListening<isle::GameEvent>(&l);
    isle::GameEvent::Trigger("SectionCompleted", "Player");  // warm up
    long before = bench::AllocationCount();
    for (auto _ : state) isle::GameEvent::Trigger("SectionCompleted", "Player");
    long allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_raise"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
    benchmark::DoNotOptimize(listeners[0].heard);
    for (auto& l : listeners) isle::EventStopListening<isle::GameEvent>(&l);
}
BENCHMARK(BM_GameEventBus<Listener>)->Name("BM_GameEventBus");
BENCHMARK(BM_GameEventBus<NameListener>)->Name("BM_GameEventBus/name_only");

// The same record delivered through boost::signals2 to the same 30 handlers, by reference as well.
template <class L>
void BM_Signals2(benchmark::State& state) {
    boost::signals2::signal<void(const isle::GameEvent&)> signal;
    std::vector<L> listeners(kListeners);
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
BENCHMARK(BM_Signals2<Listener>)->Name("BM_Signals2");
BENCHMARK(BM_Signals2<NameListener>)->Name("BM_Signals2/name_only");

}  // namespace

BENCHMARK_MAIN();
