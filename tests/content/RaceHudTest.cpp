// The race's display as a player reads it: every competitor's row moves as it plays, the display's
// letters read on a phone and on a desktop window alike, a long coin count stays clear of the
// ranking, and the opponents' names stay whole at the window's edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/autoplay/AutoPlayer.h"
#include "content/throwrace/Islands.h"
#include "content/throwrace/Levels.h"
#include "content/throwrace/Screens.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/TextLabel.h"
#include "game/combat/ThrowController.h"
#include "game/combat/WeaponScript.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/core/MyGameManager.h"
#include "framework/ProgressBarWidget.h"
#include "game/ui/GUIManager.h"
#include "game/ui/KeepLabelOnScreen.h"
#include "game/ui/TextFit.h"
#include "support/SceneWorld.h"
#include "support/ScreenSpans.h"

namespace isle {
namespace {

struct Race : test::SceneWorld {
    explicit Race(test::TestWorldOptions o = {}, bool autoplay = false)
        : SceneWorld(throwrace::kSceneName, std::move(o), autoplay) {}
    ThrowController& Player() { return *w->FindWithTag("Player")->GetComponent<ThrowController>(); }
    TextLabel* RowFigure(const char* bar) { return Find("Numbers", Find(bar))->GetComponent<TextLabel>(); }
    void Window(int width, int height) {
        auto& d = w->GetSystem<DisplaySettings>();
        d.width = width;
        d.height = height;
    }
};

const char* const kRows[] = {"BarPlayer1", "BarOpponent1", "BarOpponent2", "BarOpponent3"};

// The game's own player plays a level: the player's row fills with its points toward the level's
// mark from the first hit on, before the level is won, and every opponent's row counts the islands
// it has passed.
TEST(RaceHud, EveryCompetitorsRowShowsItsFigureAndThePlayersMovesBeforeTheWin) {
    Race race({.seed = 5}, true);
    ASSERT_TRUE(race.StepUntil([&] { return race.w.events().Count("SectionStart") > 0; }, 10));
    race.w.Step();
    const LevelSectionSpawner& b = *LevelSectionSpawner::Instance();
    const std::string mark = " / " + std::to_string(b.CurrentLevelData.PointsToSolve);
    EXPECT_EQ(race.RowFigure("BarPlayer1")->text, "0" + mark);
    for (size_t i = 1; i < std::size(kRows); ++i)
        EXPECT_EQ(race.RowFigure(kRows[i])->text, "0 / " + std::to_string(b.listSections.size())) << kRows[i];

    bool movedBeforeWin = false;
    ASSERT_TRUE(race.StepUntil(
        [&] {
            const bool won = race.w.events().Count("SectionCompleted", "Player") > 0;
            if (!won) movedBeforeWin |= race.RowFigure("BarPlayer1")->text != "0" + mark;
            return won;
        },
        60))
        << "the level was not won";
    EXPECT_TRUE(movedBeforeWin) << "the player's row stood still while it scored";
    // The row counts the points up to the level's mark, however many more the level brought.
    const int score = MyGameManager::Instance()->scorePlayer();
    ASSERT_GT(score, 0);
    EXPECT_EQ(race.RowFigure("BarPlayer1")->text,
              std::to_string(std::min(score, b.CurrentLevelData.PointsToSolve)) + mark);
}

// Before every level, on the start screen and on the card after a won or a lost level, the ranking
// reads as a level starts: every row at 0 of its own mark, the rows in the start order (the
// player's on top) and no crown yet, not the last level's figures or the lost attempt's order.
TEST(RaceHud, EveryLevelsScreensShowTheRankingAsTheLevelStarts) {
    Race race({.seed = 3});
    const LevelSectionSpawner& b = *LevelSectionSpawner::Instance();
    auto expectStartRanking = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<std::string> order;
        for (Transform* row : race.Find("RaceBars")->transform()->Children())
            if (row->gameObject()->activeSelf()) order.push_back(row->gameObject()->name);
        EXPECT_EQ(order, std::vector<std::string>(std::begin(kRows), std::end(kRows)));
        EXPECT_EQ(race.RowFigure("BarPlayer1")->text, "0 / " + std::to_string(b.CurrentLevelData.PointsToSolve));
        for (size_t i = 1; i < std::size(kRows); ++i)
            EXPECT_EQ(race.RowFigure(kRows[i])->text, "0 / " + std::to_string(b.listSections.size())) << kRows[i];
        for (const char* row : kRows) EXPECT_FALSE(race.Find("Crown", race.Find(row))->activeSelf()) << row << " leads before the start";
    };
    race.w.Step();
    expectStartRanking("the start screen's first frame");
    race.w.StepSeconds(1);
    expectStartRanking("the start screen");

    // Lost: the player watches the opponents run to the castle, ahead of the player's row.
    race.TapWhenShown("PlayButton");
    ASSERT_TRUE(race.StepUntil([&] { return race.w.events().Count("GameOver", "Player") > 0; }, 150));
    race.TapWhenShown("RetryButton");
    ASSERT_TRUE(race.StepUntil([&] { return Race::Shown(race.Find("GoButton")); }, 5));
    expectStartRanking("the retry's card");

    // Won: the next level's card, after a level whose points filled the player's row.
    race.TapWhenShown("GoButton");
    GameObject* autoplayer = race.w->CreateObject("AutoPlayer");
    autoplayer->AddComponent<autoplay::AutoPlayer>();
    ASSERT_TRUE(race.StepUntil([&] { return race.w.events().Count("SectionCompleted", "Player") > 0; }, 60));
    race.w->Destroy(autoplayer);
    race.TapWhenShown("ContinueButton");
    ASSERT_TRUE(race.StepUntil([&] { return Race::Shown(race.Find("GoButton")); }, 5));
    expectStartRanking("the next level's card");
    MyGameManager::CurLevelNum = 0;
}

// On every level the player's row asks for what wins it: the enemies of the first island, whichever
// island a random level drew there, or the boss's lives on a boss level.
TEST(RaceHud, ThePlayersMarkOnEveryLevelIsWhatClearingTheFirstIslandTakes) {
    const auto& table = throwrace::LevelTable();
    for (size_t level = 0; level < table.size(); ++level) {
        for (uint64_t seed : {1u, 2u, 3u}) {
            if (!table[level].random && seed > 1) continue;  // a fixed layout is the same with every seed
            SCOPED_TRACE("level " + std::to_string(level + 1) + " seed " + std::to_string(seed));
            test::TempDir data;
            {
                SettingsStore stored(data.path());
                stored.SetInt("MaxPassedLevel", static_cast<int>(level));
                stored.Save();
            }
            Race race({.seed = seed, .dataDir = data.path()});
            race.w.Step();
            const LevelSectionSpawner& b = *LevelSectionSpawner::Instance();
            const int mark = table[level].bossLives > 0 ? table[level].bossLives : b.EnemiesPerSecion.at(0);
            EXPECT_EQ(race.RowFigure("BarPlayer1")->text, "0 / " + std::to_string(mark));
            race.TapWhenShown("PlayButton");
            race.w.Step();
            EXPECT_EQ(race.RowFigure("BarPlayer1")->text, "0 / " + std::to_string(mark));
        }
    }
    MyGameManager::CurLevelNum = 0;
}

// The player only starts the race and watches: the opponents run it to the castle, and each one's
// row counts the islands it has passed, by the name it is known by in the race.
TEST(RaceHud, EachOpponentsRowCountsTheIslandsItHasPassed) {
    Race race({.seed = 3});
    race.w.StepSeconds(1);
    race.TapWhenShown("PlayButton");
    ASSERT_TRUE(race.StepUntil([&] { return race.w.events().Count("GameOver", "Player") > 0; }, 150));
    const std::string islands = std::to_string(LevelSectionSpawner::Instance()->listSections.size());
    std::vector<ThrowController*> throwers;
    race.w->FindObjectsOfType(throwers);
    int furthest = 0;
    for (ThrowController* t : throwers) {
        if (t->IsPlayer()) continue;
        SCOPED_TRACE(t->ProgressBarID());
        ProgressBarWidget* bar = nullptr;
        for (auto& b : GUIManager::Instance()->HealthBars)
            if (b && b->PlayerID == t->ProgressBarID()) bar = b.Get();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(race.Find("Name", bar->gameObject())->GetComponent<TextLabel>()->text, t->ProgressBarID());
        EXPECT_EQ(race.Find("Numbers", bar->gameObject())->GetComponent<TextLabel>()->text,
                  std::to_string(t->localSectionNum) + " / " + islands);
        furthest = std::max(furthest, t->localSectionNum);
    }
    EXPECT_GT(furthest, 0);
}

// Every text of the display lies on the window; on a phone's window the display is laid out as it
// always was, on a desktop window its names and captions read at 16 pixels or more; and a coin count
// of seven digits stays whole and clear of the ranking's rows.
TEST(RaceHud, TheDisplayReadsOnEveryWindowAndALongCoinCountStaysClearOfTheRanking) {
    struct Case {
        int width, height;
        float unitPixels;  // pixels a layout unit on the phone's layout, 0 where it is the wide one
        int level;         // index; the fourth and the twelfth are bosses', with the boss panel up
    };
    for (const Case& c : {Case{540, 1170, 1.f, 0}, Case{540, 1170, 1.f, 11}, Case{1080, 2340, 2.f, 3},
                          Case{1280, 720, 0, 0}, Case{1280, 720, 0, 11}, Case{1920, 1080, 0, 3}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " level " + std::to_string(c.level + 1));
        test::TempDir data;
        {
            SettingsStore stored(data.path());
            stored.SetInt("MaxPassedLevel", c.level);
            stored.SetInt("MyCoins", 1234567);
            stored.Save();
        }
        Race race({.dataDir = data.path()});
        race.Window(c.width, c.height);
        race.w.StepSeconds(1);
        race.TapWhenShown("PlayButton");
        race.w.StepSeconds(1);
        GameObject* hud = race.Find("HUD");
        ASSERT_NE(hud, nullptr);

        auto frameOf = [&](GameObject* go) { return go->GetComponent<RectTransform>()->ComputeFrame(); };
        auto pixels = [&](const char* name, GameObject* under) {
            GameObject* go = race.Find(name, under);
            EXPECT_NE(go, nullptr) << name;
            return go ? go->GetComponent<TextLabel>()->fontSize * frameOf(go).scale.y : 0.f;
        };
        const float namePx = pixels("Name", race.Find("BarPlayer1", hud));
        const float bossPx = pixels("Caption", race.Find("BossCycle", hud));
        const float feverPx = pixels("Caption", race.Find("FeverGauge", hud));
        const float nextBossPx = pixels("NextBoss", race.Find("BossCycle", hud));
        const float levelPx = pixels("LevelCaption", hud);
        if (c.unitPixels > 0) {
            EXPECT_FLOAT_EQ(frameOf(race.Find("BarPlayer1")).scale.y, c.unitPixels) << "the phone's layout";
        } else {
            EXPECT_GE(namePx, 16.f);
            EXPECT_GE(bossPx, 16.f);
            EXPECT_GE(feverPx, 16.f);
            EXPECT_GE(nextBossPx, 16.f);
            EXPECT_GE(levelPx, 16.f);
        }

        std::vector<TextLabel*> labels;
        hud->GetComponentsInChildren<TextLabel>(labels, false);
        std::erase_if(labels, [](TextLabel* l) { return l->text.empty(); });
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t k = i + 1; k < labels.size(); ++k) {
                const Rect a = test::LetterBox(labels[i]), b = test::LetterBox(labels[k]);
                const bool apart = a.xMax() <= b.xMin() + 0.5f || b.xMax() <= a.xMin() + 0.5f ||
                                   a.yMax() <= b.yMin() + 0.5f || b.yMax() <= a.yMin() + 0.5f;
                EXPECT_TRUE(apart) << labels[i]->text << " lies over " << labels[k]->text;
            }
        for (TextLabel* l : labels) {
            const Rect r = frameOf(l->gameObject()).rect;
            EXPECT_GE(r.xMin(), -0.5f) << l->gameObject()->name << " " << l->text;
            EXPECT_LE(r.xMax(), static_cast<float>(c.width) + 0.5f) << l->gameObject()->name << " " << l->text;
            EXPECT_GE(r.yMin(), -0.5f) << l->gameObject()->name;
            EXPECT_LE(r.yMax(), static_cast<float>(c.height) + 0.5f) << l->gameObject()->name;
        }

        auto* coins = race.Find("Coins", hud)->GetComponent<TextLabel>();
        EXPECT_EQ(coins->text, "1234567");
        const auto coinFrame = frameOf(coins->gameObject());
        EXPECT_LE(TextWidth(coins->text, coins->fontSize) * coinFrame.scale.x, coinFrame.rect.width + 0.5f)
            << "the count is whole inside its place";
        EXPECT_GE(coins->fontSize * coinFrame.scale.y, 0.7f * namePx) << "and no smaller than it need be";
        for (const char* row : kRows) {
            const Rect bar = frameOf(race.Find(row)).rect;
            const Rect& cr = coinFrame.rect;
            const bool apart = cr.xMax() <= bar.xMin() || bar.xMax() <= cr.xMin() || cr.yMax() <= bar.yMin() ||
                               bar.yMax() <= cr.yMin();
            EXPECT_TRUE(apart) << "the coin count lies under " << row;
        }
    }
}

// The opponents stand in lanes beside the player's, some at the window's edge: a name (or count)
// over a figure is either whole on the window or not on it at all, never cut at the edge.
TEST(RaceHud, TheOpponentsNamesOverTheirFiguresAreNeverCutAtTheWindowsEdge) {
    for (auto [width, height] : {std::pair{540, 1170}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Race race({.seed = 7});
        race.Window(width, height);
        race.w.StepSeconds(1);
        std::vector<KeepLabelOnScreen*> kept;
        race.w->FindObjectsOfType(kept);
        ASSERT_EQ(kept.size(), 6u) << "each opponent's name and count";
        int whole = 0;
        auto check = [&] {
            Camera* cam = Camera::main();
            ASSERT_NE(cam, nullptr);
            for (KeepLabelOnScreen* k : kept) {
                auto* label = k->GetComponent<TextLabel>();
                if (label->text.empty()) continue;
                const Vec3 at = k->transform()->Position();
                const Vec3 s = cam->WorldToScreenPoint(at);
                if (s.z <= 0) continue;
                const float half = TextWidth(label->text, label->fontSize) * 0.005f;
                const float left = cam->WorldToScreenPoint(at - cam->transform()->Right() * half).x;
                const float right = cam->WorldToScreenPoint(at + cam->transform()->Right() * half).x;
                const bool off = right <= 0 || left >= static_cast<float>(width);
                const bool inside = left >= -0.5f && right <= static_cast<float>(width) + 0.5f;
                EXPECT_TRUE(off || inside) << label->text << " from " << left << " to " << right;
                whole += inside;
            }
        };
        check();  // the start screen's view over the level
        race.TapWhenShown("PlayButton");
        for (int i = 0; i < 8; ++i) {
            race.w.StepSeconds(1);
            check();  // behind the player, as the opponents run on
        }
        EXPECT_GT(whole, 0);
    }
}

// A weapon in the air when the level is lost reaches the goal afterwards: it moves nobody on. In a
// level still being played the same throw carries the player to the next island.
TEST(RaceHud, AWeaponPassingTheGoalAfterTheLevelIsLostMovesThePlayerNowhere) {
    for (bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "lost before it arrives" : "in play");
        Race race({.seed = 2});
        race.TapWhenShown("PlayButton");
        ThrowController& player = race.Player();
        ASSERT_TRUE(race.StepUntil([&] { return player.hasWeapon && player.weaponScript; }, 2));
        race.w.StepSeconds(1.5f);
        const Vec3 start = player.transform()->Position();

        // High over the enemies' heads, so the throw comes down through the goal behind them.
        Vec2 finger;
        ASSERT_TRUE(autoplay::AutoPlayer::ScreenPointFor({start.x, 6.5f, throwrace::island::EnemyZ + 2}, finger));
        race.w.Press({finger.x, finger.y + 300});
        race.w.Step(5);
        race.w.MoveTo(finger);
        race.w.Step(10);
        race.w.Release();
        LevelSectionSpawner& b = *LevelSectionSpawner::Instance();
        ASSERT_TRUE(race.StepUntil([&] { return b.CurSectionNum > 0; }, 3)) << "the throw missed the goal";
        if (lost) GameEvent::Trigger(events::GameOver, "Player");  // an opponent at the castle, meanwhile
        race.w.StepSeconds(3);
        EXPECT_EQ(race.w.events().Count("SECTIONDONE", "Player"), lost ? 0 : 1);
        const float moved = player.transform()->Position().z - start.z;
        if (lost) EXPECT_NEAR(moved, 0.f, 0.01f) << "the player stays where it lost";
        else EXPECT_NEAR(moved, throwrace::island::Spacing, 0.5f) << "on to the next island";
    }
}

}  // namespace
}  // namespace isle
