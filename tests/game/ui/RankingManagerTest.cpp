#include <gtest/gtest.h>

#include "game/ui/EliminateScript.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RankingManager.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

struct RankingScene {
    test::TestWorld w;
    GameObject* list;
    std::vector<ProgressBarWidget*> bars;
    RankingManager* ranking;
    EliminateScript* elim;

    // Bars listed in this order, with these identifiers and progress.
    explicit RankingScene(std::vector<std::pair<const char*, float>> listed) {
        list = w.Create("BarList");
        for (auto [id, progress] : listed) {
            bars.push_back(w.Create(std::string("Bar") + id, list->transform())->AddComponent<ProgressBarWidget>([&, id = id, progress = progress](ProgressBarWidget& b) {
                b.PlayerID = id;
                b.BarProgress = progress;
            }));
        }
        w.Create("GUI")->AddComponent<GUIManager>([&](GUIManager& g) { g.HealthBars.assign(bars.begin(), bars.end()); });
        elim = w.Create("Eliminate")->AddComponent<EliminateScript>();
        ranking = w.Create("Ranking")->AddComponent<RankingManager>();
        w.Step();
    }
    std::vector<std::string> OnScreen() const {
        std::vector<std::string> ids;
        for (Transform* t : list->transform()->Children())
            if (t->gameObject()->activeSelf()) ids.push_back(t->gameObject()->GetComponent<ProgressBarWidget>()->PlayerID);
        return ids;
    }
};

using Ids = std::vector<std::string>;

TEST(RankingManager, OrdersByProgressKeepingListedOrderForTiesThenDropsTheEliminated) {
    RankingScene s({{"A", 0.2f}, {"Player1", 0.5f}, {"B", 0.5f}});
    GameEvent::Trigger("CHECKPOS");
    EXPECT_EQ(s.w.events().Count("CROWN"), 0);  // a frame later
    s.w.Step();
    EXPECT_EQ(s.OnScreen(), (Ids{"Player1", "B", "A"}));
    EXPECT_EQ(s.w.events().Count("CROWN"), 1);
    EXPECT_EQ(s.w.events().Count("CROWN", "Player1"), 1);
    EXPECT_EQ(s.elim->lastPosPlayer, "A");

    GameEvent::Trigger("ELEMINATE", "A");
    s.w.Step();
    EXPECT_FALSE(s.bars[0]->gameObject()->activeSelf());
    EXPECT_EQ(s.ranking->players.size(), 2u);
    EXPECT_EQ(s.ranking->sortedPlayer.size(), 2u);
    EXPECT_EQ(s.elim->lastPosPlayer, "B");

    // The eliminated player stays out even when its bar would lead.
    s.bars[0]->BarProgress = 1;
    s.bars[2]->BarProgress = 0.9f;
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("ELEMINATE", "Nobody");
    s.w.Step();
    EXPECT_EQ(s.OnScreen(), (Ids{"B", "Player1"}));
    EXPECT_EQ(s.w.events().Last("CROWN")->value, "B");
    EXPECT_EQ(s.elim->lastPosPlayer, "Player1");
}

// A runner knocked out of the level never leads: it ranks below every runner still going, whatever
// its bar says, a later one above an earlier one; the crown goes to a runner still going, or to no one.
TEST(RankingManager, TheKnockedOutRankBelowTheRunnersStillGoingAndNeverWearTheCrown) {
    RankingScene s({{"Player1", 0.9f}, {"A", 0.2f}, {"B", 0.6f}, {"C", 0.4f}});
    s.ranking->KnockOut("Player1");
    s.w.Step();
    EXPECT_EQ(s.OnScreen(), (Ids{"B", "C", "A", "Player1"}));
    EXPECT_EQ(s.w.events().Last("CROWN")->value, "B");
    EXPECT_EQ(s.ranking->PlaceOf("Player1"), 4);
    EXPECT_EQ(s.ranking->PlaceOf("C"), 2);
    EXPECT_EQ(s.elim->lastPosPlayer, "Player1");

    s.ranking->KnockOut("B");
    s.ranking->KnockOut("B");  // once is enough
    s.w.Step();
    EXPECT_EQ(s.OnScreen(), (Ids{"C", "A", "B", "Player1"}));
    EXPECT_EQ(s.ranking->PlaceOf("B"), 3);
    EXPECT_EQ(s.ranking->PlaceOf("Player1"), 4);

    s.ranking->KnockOut("A");
    s.ranking->KnockOut("C");
    s.w.Step();
    EXPECT_EQ(s.OnScreen(), (Ids{"C", "A", "B", "Player1"}));
    EXPECT_EQ(s.w.events().Last("CROWN")->value, "") << "no runner left going, no crown";

    // The next attempt: everyone runs again and ranks by progress.
    GameEvent::Trigger("SectionPrepare", "RESTART");
    GameEvent::Trigger("SectionStart");
    s.w.Step();
    EXPECT_TRUE(s.ranking->knockedOut.empty());
    EXPECT_EQ(s.w.events().Last("CROWN")->value, "Player1");
}

TEST(RankingManager, WithEveryoneEliminatedNoCrownAndNoLastPlayer) {
    RankingScene s({{"Player1", 0.1f}});
    GameEvent::Trigger("ELEMINATE", "Player1");
    s.w.Step();
    EXPECT_EQ(s.w.events().Count("CROWN"), 0);
    EXPECT_EQ(s.elim->lastPosPlayer, "");
}

TEST(RankingManager, SecondBarWithTheSameIdentifierIsLeftOutWithAWarning) {
    RankingScene s({{"Player1", 0.1f}, {"B", 0.2f}, {"B", 0.9f}});
    EXPECT_EQ(s.ranking->players.size(), 2u);
    EXPECT_TRUE(s.w.Logged("Ranking: a second bar for B is left out"));
    GameEvent::Trigger("CHECKPOS");
    s.w.Step();
    EXPECT_EQ(s.w.events().Last("CROWN")->value, "B");
    EXPECT_EQ(s.elim->lastPosPlayer, "Player1");
}

}  // namespace
}  // namespace isle

namespace isle {
namespace {

// Round after round, level after level: the rivals eliminated in one level are back for the next
// when the mode asks for it, and stay out when it does not.
TEST(RankingManager, ALevelPreparedBringsTheEliminatedBackWhenTheModeRefills) {
    for (bool refill : {true, false}) {
        RankingScene s({{"Player1", 0.5f}, {"A", 0.2f}, {"B", 0.4f}});
        s.ranking->refillEachLevel = refill;
        GameEvent::Trigger("ELEMINATE", "A");
        s.w.Step();
        ASSERT_EQ(s.ranking->players.size(), 2u);
        GameEvent::Trigger("SectionPrepare", "RESTART");
        GameEvent::Trigger("SectionStart");
        s.w.Step();
        EXPECT_EQ(s.ranking->players.size(), refill ? 3u : 2u);
        EXPECT_EQ(s.bars[1]->gameObject()->activeSelf(), refill);
        EXPECT_EQ(s.bars[0]->BarProgress, refill ? 0.f : 0.5f);  // back at the start line
    }
}

}  // namespace
}  // namespace isle
