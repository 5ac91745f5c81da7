// The elimination countdown: who it names, its punches, and who it eliminates at its end.

#include <gtest/gtest.h>

#include "game/ui/EliminateScript.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RankingManager.h"
#include "game/ui/TimerWithProgress.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

struct CountdownScene {
    test::TestWorld w;
    EliminateScript* elim;
    TextLabel* who;
    TextLabel* left;
    GameObject* panel;

    CountdownScene() {
        panel = w.Create("EliminatePanel");
        who = w.Create("Who", panel->transform())->AddComponent<TextLabel>();
        left = w.Create("Left", panel->transform())->AddComponent<TextLabel>();
        elim = w.Create("Eliminate")->AddComponent<EliminateScript>([&](EliminateScript& e) {
            e.UIPanelGO = panel;
            e.UIPlayerToKill = who;
            e.UITimeLeft = left;
        });
        w.Step();
    }
};

TEST(EliminateScript, PanelStartsHiddenAndCountsDownToThePlayer) {
    CountdownScene s;
    EXPECT_FALSE(s.panel->activeSelf());
    s.elim->lastPosPlayer = "Player1";
    GameEvent::Trigger("TRIGGERTIMER", "10");
    EXPECT_TRUE(s.panel->activeSelf());
    EXPECT_EQ(s.who->text, "YOU");
    s.w.Step();
    EXPECT_EQ(s.left->text, "00:10");

    // Punches come as the countdown enters seconds 3, 2 and 1 (under 4 s left), not before.
    float biggestBefore = 1, biggestAfter = 1;
    for (int f = 0; f < 354; ++f) {
        s.w.Step();
        biggestBefore = std::max(biggestBefore, s.panel->transform()->LocalScale().x);
    }
    for (int f = 0; f < 180; ++f) {
        s.w.Step();
        biggestAfter = std::max(biggestAfter, s.panel->transform()->LocalScale().x);
    }
    EXPECT_FLOAT_EQ(biggestBefore, 1.f);
    EXPECT_GT(biggestAfter, 1.02f);
    EXPECT_EQ(s.w.events().Count("ELEMINATE"), 0);
    s.w.StepSeconds(1.2f);
    EXPECT_EQ(s.w.events().Count("ELEMINATE"), 1);
    EXPECT_EQ(s.w.events().Count("ELEMINATE", "Player1"), 1);
    EXPECT_EQ(s.left->text, "00:00");
    EXPECT_TRUE(s.panel->activeSelf());  // stays up after the countdown
}

TEST(EliminateScript, TheLastPlaceAtTheEndIsEliminatedAndTheLabelFollowsIt) {
    CountdownScene s;
    s.elim->lastPosPlayer = "Bot2";
    GameEvent::Trigger("TRIGGERTIMER", "5");
    EXPECT_EQ(s.who->text, "PLAYER");
    s.w.StepSeconds(1.5f);
    s.elim->lastPosPlayer = "Player1";  // the player fell behind
    EXPECT_EQ(s.who->text, "PLAYER");
    s.w.StepSeconds(0.6f);  // the next whole second
    EXPECT_EQ(s.who->text, "YOU");
    s.w.StepSeconds(3.1f);
    EXPECT_EQ(s.w.events().Count("ELEMINATE"), 1);
    EXPECT_EQ(s.w.events().Count("ELEMINATE", "Player1"), 1);
}

// A rival is named as the ranking names it: the player, called "Player" until renamed, must not
// read "PLAYER" as itself. A rival the mode has no name for is still "PLAYER".
TEST(EliminateScript, ARivalIsNamedAsTheRankingNamesIt) {
    CountdownScene s;
    s.elim->NameOf = [](std::string_view id) { return id == "Bot2" ? std::string("Jayco") : std::string(); };
    struct Case {
        const char* last;
        const char* shown;
    };
    s.elim->lastPosPlayer = "Bot2";
    GameEvent::Trigger("TRIGGERTIMER", "5");
    for (Case c : {Case{"Bot2", "Jayco"}, Case{"Player1", "YOU"}, Case{"Bot9", "PLAYER"}, Case{"Bot2", "Jayco"}}) {
        s.elim->lastPosPlayer = c.last;
        s.w.StepSeconds(1);  // a whole second later the panel names the new last
        EXPECT_EQ(s.who->text, c.shown) << c.last;
    }
    s.w.StepSeconds(1.2f);
    EXPECT_EQ(s.w.events().Count("ELEMINATE", "Bot2"), 1);
}

TEST(EliminateScript, AValueThatIsNotANumberShowsThePanelButCountsNothing) {
    for (const char* value : {"ten", "", "10s"}) {
        CountdownScene s;
        GameEvent::Trigger("TRIGGERTIMER", value);
        EXPECT_TRUE(s.panel->activeSelf()) << value;
        s.w.StepSeconds(12);
        EXPECT_EQ(s.w.events().Count("ELEMINATE"), 0) << value;
    }
}

TEST(EliminateScript, OverlappingCountdownsEachEndWithTheirOwnElimination) {
    CountdownScene s;
    s.elim->lastPosPlayer = "A";
    GameEvent::Trigger("TRIGGERTIMER", "4");
    s.w.StepSeconds(2);
    GameEvent::Trigger("TRIGGERTIMER", "4");
    s.w.StepSeconds(2.1f);
    EXPECT_EQ(s.w.events().Count("ELEMINATE", "A"), 1);
    s.elim->lastPosPlayer = "B";
    s.w.StepSeconds(2.1f);
    EXPECT_EQ(s.w.events().Count("ELEMINATE", "B"), 1);
}

// The clock, the countdown and the ranking together: the competitor last when each part's
// countdown ends loses its bar.
TEST(EliminateScript, TimedRoundsEliminateTheLastRankedThroughTheRanking) {
    test::TestWorld w;
    auto* list = w.Create("Bars");
    std::vector<ProgressBarWidget*> bars;
    for (auto [id, progress] : {std::pair{"Player1", 0.6f}, {"Bot1", 0.2f}, {"Bot2", 0.4f}})
        bars.push_back(w.Create(id, list->transform())->AddComponent<ProgressBarWidget>([&, id = id, progress = progress](ProgressBarWidget& b) {
            b.PlayerID = id;
            b.BarProgress = progress;
        }));
    w.Create("GUI")->AddComponent<GUIManager>([&](GUIManager& g) { g.HealthBars.assign(bars.begin(), bars.end()); });
    w.Create("Eliminate")->AddComponent<EliminateScript>();
    w.Create("Ranking")->AddComponent<RankingManager>();
    w.Create("Timer")->AddComponent<TimerWithProgress>([](TimerWithProgress& t) {
        t.StartTime = 30;
        t.partTile = 3;
    });
    w.Step();
    GameEvent::Trigger("SectionStart");
    // The first part ends as the clock enters second 20, its countdown ten seconds later.
    w.StepSeconds(20.2f);
    EXPECT_EQ(w.events().Count("TRIGGERTIMER", "10"), 2);
    EXPECT_EQ(w.events().Count("ELEMINATE", "Bot1"), 1);
    EXPECT_FALSE(bars[1]->gameObject()->activeSelf());
    bars[0]->BarProgress = 0.1f;  // the player falls behind the other bot
    GameEvent::Trigger("CHECKPOS");
    w.StepSeconds(10);
    EXPECT_EQ(w.events().Count("ELEMINATE", "Player1"), 1);
    EXPECT_EQ(w.events().Count("SectionCompleted"), 1);
}

}  // namespace
}  // namespace isle
