/*
 * Plays sounds in a small game world, mixes them into memory and measures the result by energy,
 * peak and RMS. Most tests build a HeardWorld, check ready(), place a FeedbackPlayer or a looping
 * sound, then call Play, which advances the world and the mix together one sixtieth of a second at
 * a time. The world, its camera and its audio live as long as the HeardWorld, so successive Play
 * calls continue the same launch. The last test needs no device: it runs the scenes and compares
 * the names they ask for with the sound tables.
 */
#include "audio/GameAudio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "audio/AudioTestSupport.h"
#include "audio/SoundTable.h"
#include "content/BuiltInScenes.h"
#include "content/SceneRegistry.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "framework/FeedbackPlayerSteps.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

using test::kFrameSamples;

// A world that sounds: a camera as the listener and the game's audio on a loopback device.
struct HeardWorld {
    // Owns everything the two pointers below refer to; they are borrowed and end with it.
    test::TestWorld w;
    Camera* camera = nullptr;
    audio::GameAudio* audio = nullptr;
    explicit HeardWorld(std::function<void(SettingsStore&)> settings = {}) {
        // Written before GameAudio is first fetched and attached, so the audio finds the launch's
        // settings already in the store.
        if (settings) settings(w.settings());
        GameObject* cam = w.Create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        audio = &w->GetSystem<audio::GameAudio>();
        auto device = test::OpenLoopback();
        if (device) {
            EXPECT_TRUE(audio->Attach(std::move(device)));
        }
    }
    // A constructor cannot hold an ASSERT, so a device that failed to open shows up here. Check it
    // before Play, which dereferences the device.
    bool ready() const { return audio->mixer() != nullptr; }
    // Steps the world a frame at a time and mixes that frame's sound.
    test::Stereo Play(float seconds, const std::function<void(int)>& eachFrame = {}) {
        // Order within a frame: the test's callback, the world's step, then 735 stereo frames of
        // sound. Play(0.4f) is therefore 24 steps and 17640 stereo frames, and what the callback
        // triggers in a frame is there for that frame's step.
        return test::RenderFrames(*audio->device(), seconds, [&](int f) {
            if (eachFrame) eachFrame(f);
            w.Step();
        });
    }
    // Only prepares the sound; nothing is asked for until the test calls PlayFeedbacks.
    FeedbackPlayer* Feedback(const char* clip, Vec3 at) {
        GameObject* go = w.Create(std::string("Sound ") + clip);
        go->transform()->SetPosition(at);
        return go->AddComponent<FeedbackPlayer>([&](FeedbackPlayer& fb) { fb.AddStep<FeedbackSound>([&](FeedbackSound& s) { s.Clip = clip; }); });
    }
};

TEST(GameAudio, ASoundIsHeardOnTheSideOfTheListenerItHappensOn) {
    // The camera is turned, so left and right are the camera's, not the world's axes.
    for (float yaw : {0.f, 90.f, 200.f}) {
        HeardWorld hw;
        ASSERT_TRUE(hw.ready());
        Transform* cam = hw.camera->transform();
        cam->SetPosition({2, 3, -5});
        cam->SetRotation(math::Euler(0, yaw, 0));
        // Eight units to the side and four ahead. At yaw 90 the camera faces +x, so this point is
        // (6, 3, -13) and the left one (6, 3, 3): they share an x, and panning by the world's axes
        // could not tell them apart.
        const Vec3 right = cam->Position() + cam->Right() * 8.f + cam->Forward() * 4.f;
        const Vec3 left = cam->Position() - cam->Right() * 8.f + cam->Forward() * 4.f;
        FeedbackPlayer* onRight = hw.Feedback("hit", right);
        FeedbackPlayer* onLeft = hw.Feedback("hit", left);
        test::Stereo r = hw.Play(0.4f, [&](int f) {
            if (f == 1) onRight->PlayFeedbacks();
        });
        // Same world, rendered straight after the first hit, so the two sides are measured in
        // separate buffers.
        test::Stereo l = hw.Play(0.4f, [&](int f) {
            if (f == 1) onLeft->PlayFeedbacks();
        });
        SCOPED_TRACE(yaw);
        // Energy sums squares, so twice the energy is about 1.4 times the amplitude.
        EXPECT_GT(r.Energy(1), 2 * r.Energy(0)) << "a sound on the right";
        EXPECT_GT(l.Energy(0), 2 * l.Energy(1)) << "a sound on the left";
    }
}

TEST(GameAudio, SoundOffInTheSettingsIsSilenceAndTheVolumesAreRead) {
    {
        HeardWorld off([](SettingsStore& s) { s.SetInt(SoundOn_PPK, 0); });
        ASSERT_TRUE(off.ready());
        FeedbackPlayer* fb = off.Feedback("boom", {0, 0, 3});
        // Music is requested as well, so the silence below covers both music and effects.
        off.w->GetSystem<SoundRequests>().PlayMusic("play");
        test::Stereo s = off.Play(0.5f, [&](int f) {
            if (f == 1) fb->PlayFeedbacks();
        });
        EXPECT_EQ(s.Peak(), 0.f);
    }

    // One launch at a time: the game reads the settings store of its own launch.
    auto peakWith = [](std::function<void(SettingsStore&)> settings, SoundSettings* applied) {
        HeardWorld hw(std::move(settings));
        EXPECT_TRUE(hw.ready());
        // ASSERT cannot be used in a lambda that returns a value, hence EXPECT followed by a
        // return by hand.
        if (!hw.ready()) return 0.f;
        FeedbackPlayer* p = hw.Feedback("hit", {0, 0, 3});
        float peak = hw.Play(0.4f, [&](int f) {
                           if (f == 1) p->PlayFeedbacks();
                       })
                         .Peak();
        // Copied out here because the world and its audio are gone once the lambda returns.
        if (applied) *applied = hw.audio->settings();
        return peak;
    };
    SoundSettings quiet;
    const float quietPeak = peakWith(
        [](SettingsStore& s) {
            s.SetFloat(MasterVolume_PPK, 0.5f);
            s.SetFloat(EffectsVolume_PPK, 0.5f);
            s.SetFloat(MusicVolume_PPK, 3.f);  // out of range: full
        },
        &quiet);
    EXPECT_TRUE(quiet.on);
    EXPECT_EQ(quiet.master, 0.5f);
    EXPECT_EQ(quiet.effects, 0.5f);
    EXPECT_EQ(quiet.music, 1.f);
    // Master and effects multiply: 0.5 * 0.5 = 0.25. Dividing by the peak at default settings
    // cancels the clip's own loudness; if only one volume were applied, the ratio would be near
    // 0.5.
    EXPECT_NEAR(quietPeak / peakWith({}, nullptr), 0.25f, 0.05f);
}

TEST(GameAudio, AnUnknownNameIsReportedOnceAndPlaysNothing) {
    HeardWorld hw;
    ASSERT_TRUE(hw.ready());
    FeedbackPlayer* fb = hw.Feedback("hiit", {0, 0, 3});
    test::Stereo s = hw.Play(0.3f, [&](int f) {
        // Asked for in frames 0, 1 and 2, so the single console line below shows that repeats are
        // not reported again.
        if (f < 3) fb->PlayFeedbacks();
    });
    EXPECT_EQ(s.Peak(), 0.f);
    EXPECT_EQ(hw.w.console().Count("No sound named 'hiit' in the sound table"), 1);
}

TEST(GameAudio, ALoopingSoundPlaysWhileItsObjectIsActiveAndRisesWithItsSpeed) {
    HeardWorld hw;
    ASSERT_TRUE(hw.ready());
    GameObject* car = hw.w.Create("Car");
    car->transform()->SetPosition({0, 0, 4});
    auto* hum = car->AddComponent<LoopingSound>([](LoopingSound& l) {
        l.Clip = "engine";
        l.PitchFromSpeed = true;
    });
    test::Stereo idle = hw.Play(0.5f);
    // Only the second half is measured, from 0.25 s on, which keeps the hum's start out of the
    // figure.
    EXPECT_GT(idle.Rms(idle.frames() / 2, idle.frames()), 0.01);
    EXPECT_NEAR(hum->currentPitch(), hum->PitchAtRest, 1e-3f);
    // Driving off at 12 m/s: the hum climbs.
    hw.Play(1.f, [&](int) { car->transform()->SetPosition(car->transform()->Position() + Vec3(0.2f, 0, 0)); });
    // 0.2 units a frame times 60 frames is 12 units a second.
    EXPECT_NEAR(hum->speed(), 12.f, 0.5f);
    EXPECT_GT(hum->currentPitch(), hum->PitchAtRest + 0.5f);
    car->SetActive(false);
    test::Stereo after = hw.Play(0.5f);
    // The first quarter second is left for the hum to die away; the limit is a hundredth of the
    // level the idling hum had to exceed.
    EXPECT_LT(after.Rms(after.frames() / 2, after.frames()), 1e-4) << "the hum stops with its object";
}

TEST(GameAudio, EverySoundAndTrackAPlayingSceneAsksForIsInTheTable) {
    std::set<std::string_view> effects, tracks;
    for (const audio::SoundRecipe& r : audio::EffectTable()) effects.insert(r.name);
    for (const audio::MusicTrack& t : audio::MusicTable()) tracks.insert(t.name);
    SceneRegistry registry;
    RegisterBuiltInScenes(registry);
    for (const std::string& name : registry.Names()) {
        const SceneEntry* scene = registry.Find(name);
        if (!scene->autoplay) continue;
        SCOPED_TRACE(name);
        test::TestWorld w;
        ASSERT_TRUE(registry.Build(name, w.world()));
        scene->autoplay(w.world());
        auto& requests = w->GetSystem<SoundRequests>();
        // Owned copies of the names, since they are checked only after the whole run.
        std::set<std::string> asked, music;
        requests.sink = [&](const SoundRequests::Request& r) { asked.insert(std::string(r.clip)); };
        // 1500 steps, 25 seconds of play for each scene.
        for (int f = 0; f < 60 * 25; ++f) {
            w.Step();
            // One-off sounds arrive through the sink; the current track and the running loops are
            // read from the requests after each step. An empty track name means no music.
            if (!requests.Music().empty()) music.insert(std::string(requests.Music()));
            for (const auto& l : requests.Loops()) asked.insert(std::string(l.clip));
        }
        // With nothing collected, the loops below would pass without checking a single name.
        EXPECT_FALSE(asked.empty()) << "a scene that plays makes some sound";
        for (const std::string& clip : asked) EXPECT_TRUE(effects.count(clip)) << "no sound '" << clip << "' in the table";
        for (const std::string& track : music) EXPECT_TRUE(tracks.count(track)) << "no music '" << track << "' in the table";
    }
}

}  // namespace
}  // namespace isle
