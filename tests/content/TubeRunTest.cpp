// The tube race as a player meets it: the start screen, taps that stack tubes, walls that take them,
// a runner that falls when its stack is short, rivals eliminated as the rounds end, the level kept
// under the mode's own key, and every level of the table won by the game playing itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/BuiltInScenes.h"
#include "content/PlayerLook.h"
#include "content/autoplay/Skill.h"
#include "content/tuberun/TubeAutoPlayer.h"
#include "content/tuberun/TubeRunScene.h"
#include "content/tuberun/Track.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/TextLabel.h"
#include "framework/ProgressBarWidget.h"
#include "game/core/MyGameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/enemies/RagdollScript.h"
#include "game/runner/PlayerAddNewTube.h"
#include "game/runner/PlayerCheckCol.h"
#include "game/runner/PlayerMove.h"
#include "game/ui/GUIManager.h"
#include "game/ui/NameChange.h"
#include "game/ui/RankingManager.h"
#include "support/SceneWorld.h"
#include "support/ScreenSpans.h"

namespace isle {
namespace {

struct TubeRun : test::SceneWorld {
    explicit TubeRun(test::TestWorldOptions o = {}, bool autoplay = false) : SceneWorld(tuberun::kSceneName, std::move(o), autoplay) {}
    GameObject* Runner(std::string_view name) { return w->Find(name); }
    PlayerAddNewTube& Stack() { return *Runner("Player")->GetComponent<PlayerAddNewTube>(); }
    float PlayerZ() { return Runner("Player")->transform()->Position().z; }
    void TapTrack() { w.Tap({540, 700}); }
};

TEST(TubeRunContent, TheRunnersStandOnTheStartLineInTheirLanesBehindTheStartScreen) {
    TubeRun s;
    s.w.Step(30);
    EXPECT_TRUE(TubeRun::Shown(s.w->Find("StartScreen")));
    const std::pair<const char*, float> lanes[] = {{"Bot1", -3}, {"Player", -1}, {"Bot2", 1}, {"Bot3", 3}};
    for (auto [name, x] : lanes) {
        GameObject* r = s.Runner(name);
        ASSERT_TRUE(r && r->activeInHierarchy()) << name;
        EXPECT_EQ(r->transform()->Position(), Vec3(x, 0, tuberun::kStartZ)) << name;
        EXPECT_EQ(r->tag, "Player");
    }
    EXPECT_TRUE(s.Runner("Player")->GetComponent<PlayerMove>()->Stop);
    // The first level's track is laid out, a section every fourteen units, with its finish.
    EXPECT_TRUE(s.w->Find("Track1")->activeSelf());
    EXPECT_GE(tuberun::LevelTable()[0].sections.size(), 6u);
}

TEST(TubeRunContent, TapsStackTubesThatClearTheFirstWallAndAShortStackFallsAtIt) {
    for (bool stacks : {true, false}) {
        TubeRun s;
        s.TapWhenShown("PlayButton");
        ASSERT_TRUE(s.StepUntil([&] { return !s.Stack().notReady; }, 3));
        if (stacks) {
            // Two tubes clear the first, low wall (it takes one of them).
            for (int i = 0; i < 2; ++i) {
                s.w.StepSeconds(0.4f);
                s.TapTrack();
            }
            EXPECT_EQ(s.Stack().numOfTubes, 2);
        }
        const float wallZ = tuberun::kSectionLength + 8;  // the wall after the run-up
        ASSERT_TRUE(s.StepUntil([&] { return s.PlayerZ() > wallZ + 2 || s.w.events().Count("GameOver", "Player") > 0; }, 8));
        if (stacks) {
            EXPECT_EQ(s.w.events().Count("GameOver", "Player"), 0);
            EXPECT_EQ(s.w.events().Count("LostTube", "Player"), 1);
            EXPECT_EQ(s.Stack().numOfTubes, 1);
        } else {
            EXPECT_EQ(s.w.events().Count("GameOver", "Player"), 1);
            auto* model = s.Runner("Player")->transform()->Find("Character/Model");
            EXPECT_TRUE(model->GetComponent<RagdollScript>()->GotAimed);
            EXPECT_TRUE(s.StepUntil([&] { return TubeRun::Shown(s.w->Find("DeathScreen")); }, 4));
            EXPECT_EQ(s.w->Find("DeathScreen")->transform()->Find("Title")->GetComponent<TextLabel>()->text, "KNOCKED OUT!");
            EXPECT_FALSE(s.w->FindObjectOfType<tuberun::RaceDirector>()->hint->activeSelf())
                << "the display's tap hint shows through the lost screen";
            // And why, for a newcomer who has not read how walls work.
            EXPECT_EQ(s.w->Find("DeathScreen")->transform()->Find("Sub")->GetComponent<TextLabel>()->text,
                      "too few tubes under you for a wall or a gap");
            // Knocked out, the player leads no one: last in the ranking, no crown, last place on the level line.
            const RankingManager& ranking = *RankingManager::Instance();
            ASSERT_EQ(ranking.sortedPlayer.size(), 4u);
            EXPECT_EQ(ranking.sortedPlayer.back().first, "Player1");
            EXPECT_NE(s.w.events().Last("CROWN")->value, "Player1");
            EXPECT_EQ(tuberun::PlayerPlace(), 4);
        }
    }
}

TEST(TubeRunContent, TheAutoplayWinsTheFirstLevelWithRivalsEliminatedAndTheNextLaunchStartsOnTheSecond) {
    test::TempDir data;
    {
        TubeRun s({.dataDir = data.path()}, true);
        ASSERT_TRUE(s.StepUntil([&] { return s.w.events().Count("SectionCompleted", "Player") > 0; }, 60));
        EXPECT_EQ(s.w.events().Count("GameOver", "Player"), 0);
        // The rounds went on while the runners ran: rivals went, their bars with them.
        EXPECT_GE(s.w.events().Count("ELEMINATE"), 2);
        for (const auto& e : s.w.events().All()) {
            if (e.name == "ELEMINATE") {
                EXPECT_NE(e.value, "Player1");
            }
        }
        EXPECT_GE(s.w.events().Count("TRIGGERTIMER"), 3);
        EXPECT_GT(s.w.events().Count("ADDTUBE", "Player"), 3);
        EXPECT_TRUE(s.StepUntil([&] { return TubeRun::Shown(s.w->Find("WonScreen")); }, 5));
        EXPECT_EQ(s.w.settings().GetInt(tuberun::kLevelKey, 0), 1);
        EXPECT_FALSE(s.w.settings().HasKey(MyGameManager::MaxPassedLevel_PPK));

        // On to the next level: every rival back on the line with its bar.
        ASSERT_TRUE(s.StepUntil([&] { return s.w.events().Count("SectionPrepare") > 0; }, 5));
        s.w.Step(2);
        for (const char* name : {"Bot1", "Bot2", "Bot3"}) EXPECT_TRUE(s.Runner(name)->activeInHierarchy()) << name;
        EXPECT_EQ(RankingManager::Instance()->players.size(), 4u);
        EXPECT_EQ(s.Stack().numOfTubes, 0);
        EXPECT_TRUE(s.w->Find("Track2")->activeSelf());
    }
    TubeRun again({.dataDir = data.path()});
    again.w.Step(2);
    EXPECT_EQ(MyGameManager::CurLevelNum, 1);
}

TEST(TubeRunContent, TheAutoplayReadsEachObstacleOnceEvenAfterOneOfTheSameHeight) {
    // The first level has two walls a stack of three clears one after the other: a player who
    // misjudged the first does not carry the mistake into the second, and looks at it again.
    TubeRun s({}, true);
    ASSERT_TRUE(s.StepUntil([&] { return s.w.events().Count("SectionCompleted", "Player") > 0; }, 60));
    std::vector<tuberun::TrackObstacle*> obstacles;
    s.w->FindObjectsOfType<tuberun::TrackObstacle>(obstacles);
    int needThree = 0;
    for (auto* o : obstacles) needThree += o->TubesNeeded() == 3;
    ASSERT_GE(needThree, 2);
    auto* player = s.w->FindObjectOfType<tuberun::TubeAutoPlayer>();
    EXPECT_EQ(player->reads(), static_cast<int>(obstacles.size()));
}

// A rival's name does not swell as the rival drops back under the camera: on screen it is never
// larger than the name over the player's own runner, on a phone and on a desktop's wide window.
TEST(TubeRunContent, ANameNearTheCameraIsNoLargerOnScreenThanThePlayersOwn) {
    for (auto [width, height] : {std::pair{540, 1170}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        TubeRun s;
        s.w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
        s.TapWhenShown("PlayButton");
        s.w.StepSeconds(2);
        Transform* cam = Camera::main()->transform();
        auto onScreen = [&](std::string_view runner) {
            Transform* head = s.Runner(runner)->transform()->Find("Character");
            auto* label = s.Find("Name", head ? head->gameObject() : s.Runner(runner))->GetComponent<TextLabel>();
            return label->fontSize / glm::dot(label->transform()->Position() - cam->Position(), cam->Forward());
        };
        const float players = onScreen("Player");
        // Bot1 falls back until it is just ahead of the camera.
        Transform* bot = s.Runner("Bot1")->transform();
        bot->SetPosition({bot->Position().x, bot->Position().y, cam->Position().z + 4});
        s.w.Step(2);
        EXPECT_LE(onScreen("Bot1"), players * 1.02f);
        EXPECT_GT(onScreen("Bot1"), players * 0.5f) << "still readable";
    }
}

// The names over the runners grow on a desktop's wide window as the display's letters do there, so
// they read about as large as on a phone, and each still stands over its crown.
TEST(TubeRunContent, TheNamesReadOnAWideWindowAsOnAPhoneAndStayOverTheCrown) {
    const char* runners[] = {"Player", "Bot1", "Bot2", "Bot3"};
    std::vector<float> phone;  // each runner's name, in pixels, on the phone
    for (auto [width, height] : {std::pair{540, 1170}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        TubeRun s;
        s.w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
        s.TapWhenShown("PlayButton");
        s.w.StepSeconds(2);
        const Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        for (size_t i = 0; i < std::size(runners); ++i) {
            SCOPED_TRACE(runners[i]);
            Transform* head = s.Find("Head", s.Runner(runners[i]))->transform();
            const auto name = test::LabelSpan(*cam, head->Find("Overhead/Name"));
            EXPECT_GT(name.first, test::ShapeSpan(*cam, head->Find("Overhead/Crown")).second) << "the name over the crown";
            const float pixels = name.second - name.first;
            if (width < height) {
                phone.push_back(pixels);
                continue;
            }
            ASSERT_LT(i, phone.size());
            // The display's letters there are the phone's at the wide layout's scale.
            EXPECT_GE(pixels, 0.85f * phone[i] * static_cast<float>(height) / 800.f) << "as the display's letters";
        }
    }
}

// Over the finish line the player's run is done: taps on the track until the won screen, and on the
// won screen itself, stack no tube (they would only slow the runner to its end point).
TEST(TubeRunContent, TapsAfterTheFinishLineStackNothingAndTheLevelIsWon) {
    TubeRun s({}, true);
    ASSERT_TRUE(s.StepUntil([&] { return s.w.events().Count("CROSSEDLINE", "Player") > 0; }, 60));
    // From here the taps are the test's: the autoplayer would tap the won screen's CONTINUE.
    s.w->FindObjectOfType<tuberun::TubeAutoPlayer>()->SetEnabled(false);
    const int stacked = s.w.events().Count("ADDTUBE", "Player");
    const int tubes = s.Stack().numOfTubes;
    int frame = 0;
    ASSERT_TRUE(s.StepUntil([&] {
        if (++frame % 20 == 0) s.TapTrack();  // more often than the stack's cooldown
        return TubeRun::Shown(s.w->Find("WonScreen"));
    }, 6));
    for (int i = 0; i < 3; ++i) {
        s.w.StepSeconds(0.6f);
        s.TapTrack();
    }
    ASSERT_TRUE(TubeRun::Shown(s.w->Find("WonScreen"))) << "the taps missed its buttons";
    EXPECT_EQ(s.w.events().Count("ADDTUBE", "Player"), stacked);
    EXPECT_EQ(s.Stack().numOfTubes, tubes);
    EXPECT_EQ(s.w.events().Count("SectionCompleted", "Player"), 1);
    EXPECT_EQ(s.w.events().Count("GameOver", "Player"), 0);
}

TEST(TubeRunContent, TheIdleSkillStartsTheRaceAndNeverStacks) {
    TubeRun s({}, true);
    // Before the first frame: the autoplayer reads its skill when it starts.
    s.w->GetSystem<autoplay::AutoplaySkill>().Use("idle", 1);
    ASSERT_TRUE(s.StepUntil([&] { return s.w.events().Count("SectionStart") > 0; }, 10));
    ASSERT_TRUE(s.StepUntil([&] { return s.w.events().Count("GameOver", "Player") > 0; }, 20));
    EXPECT_EQ(s.w.events().Count("ADDTUBE", "Player"), 0);
    EXPECT_GT(s.w.events().Count("ADDTUBE", "Bot1"), 0);
}

// Over every runner the leader's crown and the name stand one above the other on the screen, and
// over the player's hat the crown clears the hat, whatever look the player wears.
TEST(TubeRunContent, TheCrownStandsBetweenTheHatAndTheName) {
    for (int look = 0; look < static_cast<int>(PlayerLooks().size()); ++look) {
        SCOPED_TRACE(PlayerLooks()[look].name);
        TubeRun s;
        s.w.settings().SetInt(PlayerLook_PPK, look);
        s.w.settings().SetString(NameChange::CurPlayer_PPK, "Ann Lee");
        s.TapWhenShown("PlayButton");
        for (float seconds : {0.5f, 3.f}) {
            s.w.StepSeconds(seconds);
            const Camera* cam = Camera::main();
            ASSERT_NE(cam, nullptr);
            for (const char* runner : {"Player", "Bot1", "Bot2", "Bot3"}) {
                SCOPED_TRACE(runner);
                Transform* head = s.Find("Head", s.Runner(runner))->transform();
                const auto crown = test::ShapeSpan(*cam, head->Find("Overhead/Crown"));
                const auto name = test::LabelSpan(*cam, head->Find("Overhead/Name"));
                EXPECT_GT(name.first, crown.second) << "the name over the crown";
                if (Transform* hat = head->Find("Hat")) {
                    EXPECT_GT(crown.first, test::ShapeSpan(*cam, hat).second) << "the crown over the hat";
                }
            }
        }
    }
}

// The level reached as the file holds it: below 0 (dropped by the store) plays the first level;
// past the table plays the last, says so once, and the file keeps the number; after every level
// is won, winning the last again leaves the level reached where it was.
TEST(TubeRunContent, AStoredLevelOutOfTheTablePlaysTheNearestLevelAndLosesNothing) {
    const int levels = static_cast<int>(tuberun::LevelTable().size());
    struct Case {
        int stored;
        int played;  // zero-based
        int keptInFile;
        bool warned;
    };
    for (const Case& c : {Case{-3, 0, 1, false}, Case{999, levels - 1, 999, true}, Case{levels, levels - 1, levels, false}}) {
        SCOPED_TRACE(c.stored);
        test::TempDir data;
        std::ofstream(data.path() / "settings.json")
            << R"({"version": 1, "values": {")" << tuberun::kLevelKey << R"(": {"int": )" << c.stored << "}}}";
        {
            TubeRun s({.dataDir = data.path()}, true);
            s.w.Step(2);
            EXPECT_EQ(MyGameManager::CurLevelNum, c.played);
            EXPECT_EQ(s.w.Logged("The level reached under \"" + std::string(tuberun::kLevelKey) + "\" (999) is past the mode's " +
                                 std::to_string(levels) + " levels; it is read as " + std::to_string(levels)),
                      c.warned);
            ASSERT_TRUE(s.StepUntil([&] { return s.w.events().Count("SectionCompleted", "Player") > 0; }, 120));
            s.w.StepSeconds(0.5f);
            EXPECT_EQ(MyGameManager::CurLevelNum, std::min(c.played + 1, levels));
            s.w.settings().Save();
        }
        EXPECT_EQ(SettingsStore(data.path()).GetInt(tuberun::kLevelKey), c.keptInFile);
    }
}

TEST(TubeRunContent, EveryLevelOfTheTableIsWonByTheAutoplay) {
    const int levels = static_cast<int>(tuberun::LevelTable().size());
    ASSERT_GE(levels, 8);
    float lastLength = 0;
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        const tuberun::LevelPlan& plan = tuberun::LevelTable()[static_cast<size_t>(level)];
        EXPECT_GE(plan.FinishZ(), lastLength);  // never shorter than the one before
        lastLength = plan.FinishZ();
        test::TempDir data;
        {
            SettingsStore store(data.path());
            store.SetInt(tuberun::kLevelKey, level);
            store.Save();
        }
        TubeRun s({.seed = static_cast<uint64_t>(level + 1), .dataDir = data.path()}, true);
        const bool ended = s.StepUntil([&] {
            return s.w.events().Count("SectionCompleted", "Player") > 0 || s.w.events().Count("GameOver", "Player") > 0;
        }, 120);
        ASSERT_TRUE(ended);
        EXPECT_EQ(s.w.events().Count("SectionCompleted", "Player"), 1);
        EXPECT_EQ(s.w.events().Count("GameOver", "Player"), 0);
    }
}

}  // namespace
}  // namespace isle
