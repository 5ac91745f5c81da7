// A scene switch as a player meets it: a small scene asks for the race, the race is prepared beside
// it over the loading screen's frames and then takes its place; and the way back, from the race to
// the menu, whose old world (the race) is the big one to let go of. Reports the frame that takes
// the request (and makes the new world), the frames the load took after it, the longest of them
// (the loading screen's worst hitch), the first frame of the new scene
// and the longest frame while the old scene's memory is given back, beside an ordinary frame of the
// new scene once all that is over (the median of ten), in wall milliseconds: headless,
// and where there is a display (scripts/bench runs it under Xvfb) in a 540x1170 window too, whose
// loading screen is drawn every frame and whose preparation goes by the clock.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/App.h"
#include "content/SceneRegistry.h"
#include "engine/SceneLoading.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {

using namespace isle;

class AsksForTheRace : public Component {
public:
    void Update() override {
        if (Time::FrameCount() == 3) world().GetSystem<SceneLoading>().LoadSceneAsync("ThrowRace");
    }
};

void AddLobby(SceneRegistry& r) {
    r.Add("Lobby", [](World& w) { w.CreateObject("Asker")->AddComponent<AsksForTheRace>(); });
}

double Millis(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// `from` asks for `to` a few frames in (the lobby by itself; the race is asked by the benchmark).
void MeasureSwitch(benchmark::State& state, const char* from, const char* to, bool windowed) {
    std::vector<double> taking, frames, longest, first, freeing, ordinary;
    for (auto _ : state) {
        std::ostringstream out, err;
        const std::string data = "/tmp/isle-switch-bench-data";
        std::vector<std::string_view> args = {"--scene", from, "--data-dir", data};
        if (windowed) {
            for (std::string_view a : {"--window", "540x1170", "--mute"}) args.push_back(a);
        } else {
            args.push_back("--headless");
        }
        int status = 0;
        auto session = GameSession::Start(args, out, err, status, AddLobby);
        if (!session) {
            state.SkipWithError("the session did not start");
            return;
        }
        // The lobby asks by itself within its first frames; the race is asked after them.
        double takingFrame = 0;
        for (int i = 0; i < 3 || !session->LoadingScene(); ++i) {
            if (i == 3 && std::string_view(from) != "Lobby")
                session->CurrentWorld().GetSystem<SceneLoading>().LoadSceneAsync(to);
            auto at = std::chrono::steady_clock::now();
            session->Frame();
            takingFrame = Millis(at);
            if (session->LoadingScene()) break;
        }
        taking.push_back(takingFrame);
        double worst = 0;
        int n = 0;
        while (session->Switches() == 0) {
            auto began = std::chrono::steady_clock::now();
            session->Frame();
            worst = std::max(worst, Millis(began));
            ++n;
        }
        auto began = std::chrono::steady_clock::now();
        session->Frame();
        first.push_back(Millis(began));
        double worstFreeing = 0;
        while (session->FreeingOldScenes()) {
            auto at = std::chrono::steady_clock::now();
            session->Frame();
            worstFreeing = std::max(worstFreeing, Millis(at));
        }
        std::vector<double> after;
        for (int i = 0; i < 10; ++i) {
            auto at = std::chrono::steady_clock::now();
            session->Frame();
            after.push_back(Millis(at));
        }
        std::nth_element(after.begin(), after.begin() + 5, after.end());
        ordinary.push_back(after[5]);
        frames.push_back(n);
        longest.push_back(worst);
        freeing.push_back(worstFreeing);
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["taking_frame_ms"] = median(taking);
    state.counters["load_frames"] = median(frames);
    state.counters["longest_frame_ms"] = median(longest);
    state.counters["worst_longest_frame_ms"] = longest.empty() ? 0.0 : *std::max_element(longest.begin(), longest.end());
    state.counters["first_new_frame_ms"] = median(first);
    state.counters["longest_freeing_frame_ms"] = median(freeing);
    state.counters["ordinary_frame_ms"] = median(ordinary);
}

void BM_SwitchToTheRace(benchmark::State& state) { MeasureSwitch(state, "Lobby", "ThrowRace", false); }
void BM_SwitchFromTheRaceToTheMenu(benchmark::State& state) { MeasureSwitch(state, "ThrowRace", "Menu", false); }
void BM_SwitchToTheRaceInAWindow(benchmark::State& state) { MeasureSwitch(state, "Lobby", "ThrowRace", true); }
void BM_SwitchFromTheRaceToTheMenuInAWindow(benchmark::State& state) { MeasureSwitch(state, "ThrowRace", "Menu", true); }
BENCHMARK(BM_SwitchToTheRace)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SwitchFromTheRaceToTheMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    // The loading screen's pace in a window is measured only where a window can be opened.
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        benchmark::RegisterBenchmark("BM_SwitchToTheRaceInAWindow", BM_SwitchToTheRaceInAWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
        benchmark::RegisterBenchmark("BM_SwitchFromTheRaceToTheMenuInAWindow", BM_SwitchFromTheRaceToTheMenuInAWindow)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
