// A game event raised to 30 listeners: our bus beside boost::signals2 doing the same work, with the
// heap allocations per raise counted. Both sides build the record the way GameEvent::Trigger does,
// hand it by reference and run the same listener bodies.
//
// signals2 is measured twice: as it comes (a mutex per signal and per slot, safe across threads)
// and with its single-threaded mutex, as a careful user on one thread would set it up. Our bus is
// for the main thread only, so the second is the like-for-like figure; the first is the one the
// game's goal was set against.
//
// The machine is shared and its load comes in bursts, so one run of each side says little: every
// case is run five times, the repetitions of all the cases interleaved at random so a burst falls on
// both sides alike, on one core, and each figure read is the median of its five. Flags given on the
// command line win over these (e.g. --benchmark_repetitions=9).

#include <benchmark/benchmark.h>
#include <sched.h>

#include <boost/signals2.hpp>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/GameEvent.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int kListeners = 30;

// Most of the game's listeners look at the name only; the level flow's look at the value too (the
// game manager on "SectionCompleted" with "Player").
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
// The game's listeners live in files of their own, so each is a call the compiler cannot fold into
// the delivery: the level flow's body again, kept out of line on both sides.
struct CalledListener : isle::EventListener<isle::GameEvent> {
    int heard = 0;
    [[gnu::noinline]] void OnEvent(const isle::GameEvent& e) override {
        heard += e.Is(isle::events::SectionCompleted) && e.HasValue("Player");
    }
};

template <class L>
void BM_GameEventBus(benchmark::State& state) {
    isle::World world;
    std::vector<L> listeners(kListeners);
    for (auto& l : listeners) isle::EventStartListening<isle::GameEvent>(&l);
    isle::GameEvent::Trigger(isle::events::SectionCompleted, "Player");  // warm up
    long before = bench::AllocationCount();
    for (auto _ : state) isle::GameEvent::Trigger(isle::events::SectionCompleted, "Player");
    long allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_raise"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
    benchmark::DoNotOptimize(listeners[0].heard);
    for (auto& l : listeners) isle::EventStopListening<isle::GameEvent>(&l);
}
BENCHMARK(BM_GameEventBus<Listener>)->Name("BM_GameEventBus");
BENCHMARK(BM_GameEventBus<NameListener>)->Name("BM_GameEventBus/name_only");
BENCHMARK(BM_GameEventBus<CalledListener>)->Name("BM_GameEventBus/out_of_line");

using ThreadSafe = boost::signals2::signal<void(const isle::GameEvent&)>;
using SingleThreaded = boost::signals2::signal_type<void(const isle::GameEvent&),
                                                    boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;

// The same record delivered through boost::signals2 to the same 30 handlers, by reference as well.
template <class L, class Signal>
void BM_Signals2(benchmark::State& state) {
    Signal signal;
    std::vector<L> listeners(kListeners);
    for (auto& l : listeners) signal.connect([&l](const isle::GameEvent& e) { l.OnEvent(e); });
    auto raise = [&] {
        isle::GameEvent e;
        e.EventName = isle::events::SectionCompleted;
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
BENCHMARK(BM_Signals2<Listener, ThreadSafe>)->Name("BM_Signals2");
BENCHMARK(BM_Signals2<NameListener, ThreadSafe>)->Name("BM_Signals2/name_only");
BENCHMARK(BM_Signals2<CalledListener, ThreadSafe>)->Name("BM_Signals2/out_of_line");
BENCHMARK(BM_Signals2<Listener, SingleThreaded>)->Name("BM_Signals2/single_thread");
BENCHMARK(BM_Signals2<NameListener, SingleThreaded>)->Name("BM_Signals2/single_thread/name_only");
BENCHMARK(BM_Signals2<CalledListener, SingleThreaded>)->Name("BM_Signals2/single_thread/out_of_line");

// One core of those this process may use: ISLE_BENCH_CORE if it is one of them, else the first.
void PinToOneCore() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    int core = -1;
    if (const char* asked = std::getenv("ISLE_BENCH_CORE")) {
        const int c = std::atoi(asked);
        if (c >= 0 && c < CPU_SETSIZE && CPU_ISSET(c, &allowed)) core = c;
    }
    for (int c = 0; core < 0 && c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) core = c;
    if (core < 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    if (sched_setaffinity(0, sizeof one, &one) == 0) benchmark::AddCustomContext("pinned_core", std::to_string(core));
}

}  // namespace

int main(int argc, char** argv) {
    PinToOneCore();
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_display_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, interleaved, aggregates});
    args.push_back(nullptr);
    int n = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
