// What a player of the race hears, moment by moment: the menu's music, a click on PLAY, the play
// track, every thrower's whoosh from its own lane, thuds and falls where enemies go down, and the
// jingle or the sting at the end with the music stopping under it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BuiltInScenes.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "framework/SoundNames.h"
#include "framework/SoundRequests.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

struct Heard {
    int64_t frame;
    std::string clip;
    Vec3 position;
    Vec3 listenerRight;  // the main camera's, when the sound was asked for
    Vec3 listener;
};

TEST(RaceSound, ALevelIsHeardFromTheMenuToItsEnd) {
    test::TestWorld w;
    SceneRegistry registry;
    RegisterBuiltInScenes(registry);
    ASSERT_TRUE(registry.Build(throwrace::kSceneName, w.world()));
    registry.Find(throwrace::kSceneName)->autoplay(w.world());
    auto& requests = w->GetSystem<SoundRequests>();
    std::vector<Heard> heard;
    requests.sink = [&](const SoundRequests::Request& r) {
        Camera* cam = Camera::main();
        heard.push_back({w->time().frameCount, std::string(r.clip), r.position, cam ? cam->transform()->Right() : Vec3(1, 0, 0),
                         cam ? cam->transform()->Position() : Vec3(0)});
    };
    std::vector<std::pair<int64_t, std::string>> music;
    auto ended = [&] { return w.events().Count("SectionCompleted") > 0 || w.events().Count("GameOver", "Player") > 0; };
    int after = 0;
    for (int f = 0; f < 60 * 90 && after < 120; ++f) {
        w.Step();
        if (music.empty() || music.back().second != requests.Music()) music.emplace_back(w->time().frameCount, std::string(requests.Music()));
        if (ended()) ++after;
    }
    ASSERT_TRUE(ended()) << "the level never ended";
    auto firstOf = [&](const std::string& clip) {
        for (const Heard& h : heard)
            if (h.clip == clip) return h.frame;
        return int64_t(-1);
    };
    const int64_t start = w.events().All().empty() ? 0 : [&] {
        for (const auto& e : w.events().All())
            if (e.name == "SectionStart") return e.frame;
        return int64_t(0);
    }();
    ASSERT_GT(start, 0);

    // The menu's music from the first frame, the play track once the level starts, none at the end.
    ASSERT_GE(music.size(), 3u);
    EXPECT_EQ(music[0].second, sounds::MenuMusic);
    EXPECT_LE(music[0].first, 2);
    bool played = false;
    for (auto& [frame, track] : music)
        if (track == sounds::PlayMusic) played = frame >= start;
    EXPECT_TRUE(played);
    EXPECT_EQ(music.back().second, "");

    // The buttons click before the level starts.
    EXPECT_GE(firstOf(sounds::Click), 0);
    EXPECT_LE(firstOf(sounds::Click), start);
    // Throws, and every enemy down is a thud and a fall at once.
    EXPECT_GT(requests.Count(sounds::Throw), 4);
    EXPECT_EQ(requests.Count(sounds::Hit), requests.Count(sounds::Fall));
    EXPECT_EQ(requests.Count(sounds::Hit), w.events().Count("RAGDOLLDOWN", "Enemy"));
    // The end is a jingle or a sting.
    EXPECT_EQ(requests.Count(sounds::Won) + requests.Count(sounds::Lost), 1);

    // Each thrower's whoosh comes from its own lane: the two left of the view's middle on the left,
    // the two right of it on the right.
    int left = 0, right = 0;
    for (const Heard& h : heard) {
        if (h.clip != sounds::Throw) continue;
        float side = glm::dot(h.position - h.listener, h.listenerRight);
        (side < 0 ? left : right) += 1;
        EXPECT_GT(std::abs(side), 1.f) << "a throw from the middle of the view, frame " << h.frame;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

}  // namespace
}  // namespace isle
