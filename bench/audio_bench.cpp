// The sound's cost: making every effect at start (goal: all of them in under 50 ms), a second of
// the play music, a second of 32 busy voices mixed through OpenAL Soft's loopback device, and the
// heap allocations of a sound played in steady play (goal: none; counted are the game's own, the
// library allocates on its own heap). The last one plays a whole level by autoplay with its sound
// rendered offline; set ISLE_SOUND_WAV=level.wav to keep that sound and listen to it (or measure it
// with sox), and ISLE_SOUND_SCENE=name for another scene than the race.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include "audio/AudioDevice.h"
#include "audio/GameAudio.h"
#include "audio/Mixer.h"
#include "audio/SoundTable.h"
#include "audio/Synth.h"
#include "content/BuiltInScenes.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "framework/FeedbackPlayerSteps.h"
#include "framework/GameEvent.h"

namespace {

using namespace isle;

constexpr int kRate = 44100;
constexpr int kFrame = kRate / 60;

std::unique_ptr<audio::AudioDevice> Loopback(benchmark::State& state) {
    std::string error;
    auto device = audio::AudioDevice::OpenLoopback(kRate, true, error);
    if (!device) state.SkipWithError(error.c_str());
    return device;
}

void BM_SynthesizeEveryEffect(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (const audio::SoundRecipe& r : audio::EffectTable()) {
            auto samples = audio::RenderRecipe(r, kRate);
            seconds += static_cast<double>(samples.size()) / kRate;
            benchmark::DoNotOptimize(samples.data());
        }
    }
    state.counters["effects"] = static_cast<double>(audio::EffectTable().size());
    state.counters["sound_seconds"] = seconds;
}
BENCHMARK(BM_SynthesizeEveryEffect)->Unit(benchmark::kMillisecond);

// The music is made as it plays: this is its share of the main thread.
void BM_OneSecondOfPlayMusic(benchmark::State& state) {
    audio::MusicStream stream;
    stream.Start(&audio::MusicTable()[1], kRate);
    std::vector<int16_t> out(kRate * 2);
    const long a0 = bench::AllocationCount();
    for (auto _ : state) stream.Render(out.data(), kRate);
    state.counters["allocs_per_second"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - a0), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneSecondOfPlayMusic)->Unit(benchmark::kMillisecond);

// 32 voices playing all the time (a bang retriggered on every voice that ends), the music under
// them, mixed a game frame at a time.
void BM_OneSecondOf32BusyVoices(benchmark::State& state) {
    auto device = Loopback(state);
    if (!device) return;
    // Every copy its own voice: one sound started many times in one update is otherwise heard as one,
    // and the voices would never all be busy.
    audio::Mixer mixer(*device, {.sameSoundDistance = 0});
    std::vector<std::string> problems;
    mixer.Load(audio::EffectTable(), audio::MusicTable(), problems);
    mixer.PlayMusic(mixer.FindTrack("play"));
    const int boom = mixer.FindEffect("boom");
    std::vector<float> out(static_cast<size_t>(kFrame) * 2);
    long plays = 0;
    int steals = 0;
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) {
            for (int tries = 0; mixer.busyVoices() < 32 && tries < 64; ++tries) {
                mixer.Play(boom, 1, 1, {static_cast<float>(plays % 9) - 4.f, 0, 5});
                ++plays;
            }
            mixer.Update(1.f / 60.f);
            device->Render(out.data(), kFrame);
        }
    }
    steals = mixer.steals();
    state.counters["plays_per_second"] = benchmark::Counter(static_cast<double>(plays), benchmark::Counter::kAvgIterations);
    state.counters["steals"] = steals;
}
BENCHMARK(BM_OneSecondOf32BusyVoices)->Unit(benchmark::kMillisecond);

// A feedback's sound step, as the game plays it, through the world's requests to a voice; every
// voice busy, so each play also steals one.
void BM_SoundPlayedInSteadyPlay(benchmark::State& state) {
    SettingsStore settings;
    WorldOptions wo;
    wo.captureFramerate = 60;
    World world(wo);
    GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    auto device = Loopback(state);
    if (!device) return;
    auto& audio = world.GetSystem<audio::GameAudio>();
    audio.Attach(std::move(device));
    GameObject* go = world.CreateObject("Hit");
    go->transform()->SetPosition({3, 0, 6});
    auto* fb = go->AddComponent<FeedbackPlayer>([](FeedbackPlayer& f) {
        f.AddStep<FeedbackSound>([](FeedbackSound& s) { s.Clip = "hit"; });
    });
    std::vector<float> out(static_cast<size_t>(kFrame) * 2);
    for (int i = 0; i < 300; ++i) {  // every name heard once, the request list at its length
        fb->PlayFeedbacks();
        if (i % 10 == 0) world.Step();
    }
    long plays = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long a0 = bench::AllocationCount();
        fb->PlayFeedbacks();
        allocations += bench::AllocationCount() - a0;
        if (++plays % 8 == 0) {
            state.PauseTiming();
            world.Step();
            audio.device()->Render(out.data(), kFrame);
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_sound"] = static_cast<double>(allocations) / static_cast<double>(plays);
}
BENCHMARK(BM_SoundPlayedInSteadyPlay)->Unit(benchmark::kMicrosecond);

void WriteWav(const char* path, const std::vector<float>& stereo) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(stereo.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float s : stereo) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::fmax(-1.f, std::fmin(1.f, s)) * 32767.f))));
}

struct LevelEnd : EventListener<GameEvent> {
    bool started = false, ended = false;
    void OnEvent(const GameEvent& e) override {
        if (e.Is(events::SectionStart)) started = true;
        if (started && (e.Is(events::SectionCompleted) || (e.Is(events::GameOver) && e.HasValue("Player")))) ended = true;
    }
};

// A level of the race by autoplay, heard: its sounds, its music, the peak and loudness of the mix.
void BM_LevelHeardByAutoplay(benchmark::State& state) {
    std::vector<float> all;
    long requests = 0;
    for (auto _ : state) {
        SettingsStore settings;
        WorldOptions wo;
        wo.captureFramerate = 60;
        World world(wo);
        auto device = Loopback(state);
        if (!device) return;
        world.GetSystem<audio::GameAudio>().Attach(std::move(device));
        LevelEnd end;
        EventStartListening<GameEvent>(&end);
        SceneRegistry registry;
        RegisterBuiltInScenes(registry);
        const char* scene = std::getenv("ISLE_SOUND_SCENE");
        if (!scene) scene = throwrace::kSceneName;
        const SceneEntry* entry = registry.Find(scene);
        if (!entry || !entry->autoplay) {
            state.SkipWithError("ISLE_SOUND_SCENE names no scene that plays itself");
            return;
        }
        registry.Build(scene, world);
        entry->autoplay(world);
        auto& sounds = world.GetSystem<SoundRequests>();
        auto* gameAudio = &world.GetSystem<audio::GameAudio>();
        auto sink = sounds.sink;
        sounds.sink = [&](const SoundRequests::Request& r) {
            ++requests;
            sink(r);
        };
        all.clear();
        std::vector<float> frame(static_cast<size_t>(kFrame) * 2);
        int after = 0;
        while (after < 150 && world.time().frameCount < 60 * 120) {
            world.Step();
            gameAudio->device()->Render(frame.data(), kFrame);
            all.insert(all.end(), frame.begin(), frame.end());
            if (end.ended) ++after;  // the jingle and the sting ring out
        }
        EventStopListening<GameEvent>(&end);
    }
    float peak = 0;
    double sum = 0;
    for (float s : all) {
        peak = std::fmax(peak, std::fabs(s));
        sum += double(s) * s;
    }
    state.counters["seconds"] = static_cast<double>(all.size() / 2) / kRate;
    state.counters["sounds"] = static_cast<double>(requests);
    state.counters["peak"] = peak;
    state.counters["rms_dBFS"] = all.empty() ? 0 : 10 * std::log10(sum / static_cast<double>(all.size()) + 1e-12);
    if (const char* path = std::getenv("ISLE_SOUND_WAV")) WriteWav(path, all);
}
BENCHMARK(BM_LevelHeardByAutoplay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
