#include "audio/Mixer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iomanip>

#include "audio/AudioTestSupport.h"
#include "audio/SoundTable.h"

namespace isle {
namespace {

using audio::Mixer;
using audio::MixerOptions;
using test::kFrameSamples;
using test::kRate;

struct Loopback {
    std::unique_ptr<audio::AudioDevice> device = test::OpenLoopback();
    std::unique_ptr<Mixer> mixer;
    explicit Loopback(MixerOptions o = {.pitchJitter = false}, std::span<const audio::SoundRecipe> effects = audio::EffectTable(),
                      std::span<const audio::MusicTrack> tracks = audio::MusicTable()) {
        if (!device) return;
        mixer = std::make_unique<Mixer>(*device, o);
        EXPECT_TRUE(mixer->ok()) << mixer->error();
        std::vector<std::string> problems;
        mixer->Load(effects, tracks, problems);
        EXPECT_THAT(problems, ::testing::IsEmpty());
    }
    // One game frame at a time: the mixer updates, then a frame of sound is mixed.
    test::Stereo Render(float seconds, const std::function<void(int)>& eachFrame = {}) {
        return test::RenderFrames(*device, seconds, [&](int f) {
            if (eachFrame) eachFrame(f);
            mixer->Update(1.f / 60.f);
        });
    }
};

// Frames of the first and last sample louder than a whisper.
std::pair<size_t, size_t> HeardSpan(const test::Stereo& s, float threshold = 0.002f) {
    size_t first = SIZE_MAX, last = 0;
    for (size_t i = 0; i < s.frames(); ++i)
        if (std::abs(s.L(i)) > threshold || std::abs(s.R(i)) > threshold) {
            first = std::min(first, i);
            last = i;
        }
    return {first, last};
}

TEST(Mixer, EveryEffectIsHeardForAsLongAsItsRecipeSays) {
    Loopback lb;
    ASSERT_TRUE(lb.mixer);
    for (const audio::SoundRecipe& r : audio::EffectTable()) {
        SCOPED_TRACE(std::string(r.name));
        int effect = lb.mixer->FindEffect(r.name);
        ASSERT_GE(effect, 0);
        const float length = audio::RecipeLength(r);
        uint32_t voice = 0;
        // In front of the listener, within full-level distance.
        test::Stereo s = lb.Render(length + 0.3f, [&](int f) {
            if (f == 0) voice = lb.mixer->Play(effect, 1, 1, {0, 0, 3});
            if (r.loop && f == static_cast<int>(length * 60 * 2)) lb.mixer->StopVoice(voice);
        });
        if (r.loop) {
            // A loop plays on, without a dip, until it is stopped.
            ASSERT_GT(s.frames(), 0u);
            for (size_t at = 0; at + 2205 < static_cast<size_t>(length * kRate); at += 2205)
                EXPECT_GT(s.Rms(at, at + 2205), 0.01) << "quiet at " << at;
            continue;
        }
        auto [first, last] = HeardSpan(s);
        ASSERT_NE(first, SIZE_MAX) << "silent";
        EXPECT_GT(s.Rms(first, last + 1), 0.01);
        const float heard = static_cast<float>(last - first) / kRate;
        // The release dies away below a whisper a little before its very end.
        EXPECT_GT(heard, length * 0.6f);
        EXPECT_LT(heard, length + 0.02f);
        EXPECT_LT(first, static_cast<size_t>(kFrameSamples) + 0.01 * kRate) << "starts late";
    }
}

TEST(Mixer, FortySoundsAtOnceStayUnderFullScaleOnThirtyTwoVoices) {
    // Each copy its own voice, as forty different sounds would be.
    Loopback lb({.pitchJitter = false, .sameSoundDistance = 0});
    ASSERT_TRUE(lb.mixer);
    const int boom = lb.mixer->FindEffect("boom");
    test::Stereo s = lb.Render(1.5f, [&](int f) {
        if (f != 0) return;
        for (int i = 0; i < 40; ++i) lb.mixer->Play(boom, 1, 1, {0, 0, 2});
        EXPECT_EQ(lb.mixer->busyVoices(), 32);
        EXPECT_EQ(lb.mixer->steals(), 8);
    });
    // The library's limiter holds the mix at full scale (to a float's last digit).
    EXPECT_LE(s.Peak(), 1.0f + 1e-6f) << std::setprecision(9) << s.Peak();
    EXPECT_GT(s.Peak(), 0.3f) << "so many bangs are loud";
}

// A stack of tubes knocked off in one frame: its copies of one sound are one voice, no louder than
// one copy; the same sound elsewhere, or a frame later, is a voice of its own.
TEST(Mixer, CopiesOfOneSoundStartedTogetherInOnePlaceAreHeardAsOne) {
    Loopback lb;
    ASSERT_TRUE(lb.mixer);
    const int boom = lb.mixer->FindEffect("boom");
    test::Stereo one = lb.Render(1.f, [&](int f) {
        if (f == 0) lb.mixer->Play(boom, 1, 1, {0, 0, 3});
    });
    lb.Render(1.f);
    uint32_t first = 0;
    test::Stereo five = lb.Render(1.f, [&](int f) {
        if (f != 0) return;
        first = lb.mixer->Play(boom, 0.6f, 1, {0, 0, 3});
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(lb.mixer->Play(boom, i == 2 ? 1.f : 0.6f, 1, {0, 0.4f * static_cast<float>(i), 3}), first);
        EXPECT_EQ(lb.mixer->busyVoices(), 1) << "the stack's five copies";
        lb.mixer->Play(boom, 1, 1, {30, 0, 3});
        EXPECT_EQ(lb.mixer->busyVoices(), 2) << "the same sound far away is its own";
    });
    EXPECT_NE(first, 0u);
    EXPECT_LE(five.Peak(), one.Peak() * 2.2f) << "five copies were heard as a crack";
    lb.Render(0.5f, [&](int f) {
        if (f != 0) return;
        const int before = lb.mixer->busyVoices();
        lb.mixer->Play(boom, 1, 1, {0, 0, 3});
        EXPECT_EQ(lb.mixer->busyVoices(), before + 1) << "a frame later it plays again";
    });
}

// One voice, so the second sound must take the first one's place.
TEST(Mixer, AStolenVoiceFadesOutInsteadOfClicking) {
    const std::vector<audio::SoundRecipe> table = {
        {.name = "tone", .layers = {{.startHz = 440, .attack = 0.01f, .hold = 3, .release = 0.1f}}},
        {.name = "hum", .layers = {{.startHz = 30, .attack = 0.2f, .hold = 1, .release = 0.2f}}},
    };
    Loopback lb({.voices = 1, .pitchJitter = false}, table, {});
    ASSERT_TRUE(lb.mixer);
    const int stealAt = 60;
    test::Stereo s = lb.Render(2.f, [&](int f) {
        if (f == 0) lb.mixer->Play(0, 1, 1, {0, 0, 1});
        if (f == stealAt) lb.mixer->Play(1, 1, 1, {0, 0, 1});
    });
    EXPECT_EQ(lb.mixer->steals(), 1);
    const size_t at = static_cast<size_t>(stealAt) * kFrameSamples;
    // The tone's own steepest step, and the steepest one around the steal.
    auto steepest = [&](size_t from, size_t to) {
        float d = 0;
        for (size_t i = from + 1; i < to; ++i) d = std::max(d, std::abs(s.L(i) - s.L(i - 1)));
        return d;
    };
    const float own = steepest(at - 4410, at - 10);
    ASSERT_GT(own, 0.005f) << "the tone is playing before the steal";
    EXPECT_LT(steepest(at - 10, at + 4410), own * 1.5f) << "a click where the voice was stolen";
    // Gone within a tenth of a second: what is left is the hum's slow swell.
    EXPECT_LT(steepest(at + 4410, at + 8820), own * 0.2f);
}

TEST(Mixer, TheMusicLoopsWithoutAGap) {
    Loopback lb;
    ASSERT_TRUE(lb.mixer);
    for (const audio::MusicTrack& track : audio::MusicTable()) {
        SCOPED_TRACE(std::string(track.name));
        lb.mixer->PlayMusic(lb.mixer->FindTrack(track.name));
        lb.Render(0.5f);  // the last track fades out, this one starts
        const size_t loop = lb.mixer->musicStream().loopFrames();
        ASSERT_GT(loop, static_cast<size_t>(kRate));
        const int before = lb.mixer->musicUnderruns();
        test::Stereo s = lb.Render(2.5f * static_cast<float>(loop) / kRate);
        EXPECT_EQ(lb.mixer->musicUnderruns(), before);
        // The second time round sounds exactly as the first, across the seam too.
        const size_t from = loop / 2, to = loop + loop / 4;
        float worst = 0;
        for (size_t i = from; i < to; ++i) worst = std::max(worst, std::abs(s.L(i) - s.L(i + loop)) + std::abs(s.R(i) - s.R(i + loop)));
        EXPECT_LT(worst, 1e-4f);
        for (size_t w = from; w + 4410 < to; w += 4410) EXPECT_GT(s.Rms(w, w + 4410), 0.003) << "a silent tenth of a second at " << w;
        EXPECT_LE(s.Peak(), 1.f);
    }
}

TEST(Mixer, ABadRowIsLeftOutWithItsReasonAndTheRestStillLoad) {
    const std::vector<audio::SoundRecipe> table = {
        {.name = "good", .layers = {{.startHz = 440}}},
        {.name = "", .layers = {{.startHz = 440}}},
        {.name = "nolayers"},
        {.name = "zero", .layers = {{.startHz = 0}}},
        {.name = "silentloop", .layers = {{.startHz = 50}}, .loop = true},
        {.name = "good", .layers = {{.startHz = 220}}},
    };
    const std::vector<audio::MusicTrack> tracks = {
        {"ok", 120, 4, {{audio::SynthLayer{}, "C4 . x ."}}},
        {"typo", 120, 4, {{audio::SynthLayer{}, "C4 . H9 ."}}},
        {"uneven", 120, 4, {{audio::SynthLayer{}, "C4 . . ."}, {audio::SynthLayer{}, "x . ."}}},
    };
    auto device = test::OpenLoopback();
    ASSERT_TRUE(device);
    Mixer mixer(*device);
    std::vector<std::string> problems;
    mixer.Load(table, tracks, problems);
    EXPECT_THAT(problems, ::testing::ElementsAre("sound '' left out: a sound needs a name",
                                                 "sound 'nolayers' left out: it has no layers",
                                                 "sound 'zero' left out: a layer's pitch must be above 0 Hz",
                                                 "sound 'silentloop' left out: a loop needs loopSeconds of more than 0.05",
                                                 "sound 'good' left out: the name is used twice",
                                                 "music 'typo' left out: a pattern holds a step that is not a note, \"x\" or \".\"",
                                                 "music 'uneven' left out: a part's pattern does not fit the longest one a whole number of times"));
    EXPECT_EQ(mixer.effectCount(), 1u);
    EXPECT_GE(mixer.FindTrack("ok"), 0);
}

}  // namespace
}  // namespace isle
