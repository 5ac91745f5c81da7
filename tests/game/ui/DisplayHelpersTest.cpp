// The heads-up marks of a boss cycle, the boss level's score label and bomb, and the reward chest.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "game/enemies/EnemyFixture.h"
#include "game/ui/BossHelper.h"
#include "game/ui/ChestHelper.h"
#include "game/ui/GUIManager.h"
#include "game/ui/GuiHelper.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

// A GuiHelper wired to two rows of image marks. The world comes first in the struct because the
// constructor builds everything else in it.
struct MarkRows {
    test::TestWorld w;
    GuiHelper* gui;
    std::vector<Image*> boss, missed;

    // Images go into out in the order their objects are parented, so out[0] is the row's first
    // child. The tests rely on this to tell which mark a call coloured.
    Transform* Row(const char* name, int marks, std::vector<Image*>& out) {
        GameObject* row = w.Create(name);
        for (int i = 0; i < marks; ++i)
            out.push_back(w.Create("Mark", row->transform())->AddComponent<Image>());
        return row->transform();
    }
    // Both rows are built before the GuiHelper, whose setup takes their transforms. The default
    // sizes, 5 and 4, equal the lastColoured values of the two RowCase rows, so one call more runs
    // past the end of the row.
    explicit MarkRows(int bossMarks = 5, int missedMarks = 4) {
        Transform* b = Row("Bosses", bossMarks, boss);
        Transform* m = Row("Missed", missedMarks, missed);
        gui = w.Create("Marks")->AddComponent<GuiHelper>([&](GuiHelper& g) {
            g.panelCounts = b;
            g.panelMissed = m;
        });
        w.Step();
    }
    // Counts exact colour matches, so a mark still blending towards its colour would not be
    // counted.
    static int Coloured(const std::vector<Image*>& row, Color c) {
        int n = 0;
        for (auto* i : row) n += i->color == c;
        return n;
    }
};

// Each row: how many marks are coloured and which events were raised after each call.
struct RowCase {
    const char* name;
    bool bossRow;
    const char* event;
    int lastColoured;  // calls beyond this one change nothing
};

class MarkRow : public ::testing::TestWithParam<RowCase> {};

// Goes one call past the row's last mark. For Missed the calls 1 to 5 expect 1, 2, 3, 4, 4
// coloured marks and 0, 0, 1, 1, 1 events, which shows both that the event is not raised again and
// that a full row takes a further call unharmed.
TEST_P(MarkRow, ColoursOneMarkACallAndRaisesItsEventOnTheThirdOnly) {
    const RowCase& c = GetParam();
    MarkRows s;
    auto& row = c.bossRow ? s.boss : s.missed;
    Color on = c.bossRow ? s.gui->solvedLevelColor : s.gui->missedColor;
    for (int call = 1; call <= c.lastColoured + 1; ++call) {
        if (c.bossRow)
            s.gui->DecrementDisplayedBossCount();
        else
            s.gui->DecrementDisplayedMissedCount();
        int expected = std::min(call, c.lastColoured);
        EXPECT_EQ(MarkRows::Coloured(row, on), expected) << "after call " << call;
        // The count alone would accept any mark. Checking the newest index after each call as well
        // proves that the row fills in order from its first mark.
        EXPECT_EQ(row[static_cast<size_t>(expected - 1)]->color, on);
        EXPECT_EQ(s.w.events().Count(c.event), call >= 3 ? 1 : 0) << "after call " << call;
    }
    // One second is enough for the scale punches to finish; a punch that restarted from an already
    // enlarged scale would leave a mark off size here.
    s.w.StepSeconds(1);
    for (auto* i : row) EXPECT_EQ(i->transform()->LocalScale(), Vec3(1, 1, 1)) << "the punch settles back";
}

INSTANTIATE_TEST_SUITE_P(GuiHelper, MarkRow,
                         ::testing::Values(RowCase{"Boss", true, "BOSSFIGHT", 5},
                                           RowCase{"Missed", false, "GameOver", 4}),
                         [](const ::testing::TestParamInfo<RowCase>& p) { return std::string(p.param.name); });

// Both rows are left part way, at 3 of 5 and 2 of 4, so that the resets have colours and positions
// to undo.
TEST(GuiHelper, AResetStartsEachRowAgainFromItsFirstMark) {
    MarkRows s;
    for (int i = 0; i < 3; ++i) s.gui->DecrementDisplayedBossCount();
    for (int i = 0; i < 2; ++i) s.gui->DecrementDisplayedMissedCount();
    s.gui->ResetBossCnt();
    s.gui->ResetMissed();
    EXPECT_EQ(MarkRows::Coloured(s.boss, s.gui->startColor), 5);
    EXPECT_EQ(MarkRows::Coloured(s.missed, s.gui->notMissed), 4);
    s.gui->DecrementDisplayedBossCount();
    EXPECT_EQ(s.boss[0]->color, s.gui->solvedLevelColor);
    EXPECT_EQ(MarkRows::Coloured(s.boss, s.gui->solvedLevelColor), 1);
    // With the call above, these two make three since the reset. The event count reaches 2 only if
    // the reset also took back the progress towards the third mark, not just the colours.
    for (int i = 0; i < 2; ++i) s.gui->DecrementDisplayedBossCount();
    EXPECT_EQ(s.w.events().Count("BOSSFIGHT"), 2) << "a new cycle calls the boss again";
    s.w.StepSeconds(1);
    EXPECT_EQ(s.boss[0]->transform()->LocalScale(), Vec3(1, 1, 1));
}

// The boss row has marks 0 and 1 only. The third call finds no mark 2, so the index stays at 2, a
// message is logged, and BOSSFIGHT is held back although this is the call that raises it in a full
// row.
TEST(GuiHelper, ARowTooShortSaysSoAndCallsNoBossForAMarkNobodySaw) {
    MarkRows s(2, 4);
    for (int i = 0; i < 3; ++i) s.gui->DecrementDisplayedBossCount();
    EXPECT_EQ(s.gui->bossIconIndexToChange, 2);
    EXPECT_EQ(s.w.events().Count("BOSSFIGHT"), 0);
    EXPECT_TRUE(s.w.Logged("panelCounts has no mark 2 with an image"));
}

// Members are initialised in the order they are declared: the world must come first, and the label
// and bomb before the BossHelper whose setup reads them. The HUD is the source of the score that
// the label counts up to.
struct BossLevel {
    test::TestWorld w;
    GUIManager* hud = w.Create("HUD")->AddComponent<GUIManager>();
    TextLabel* label = w.Create("Score")->AddComponent<TextLabel>([](TextLabel& t) { t.worldSpace = true; });
    ExlpodeMe* bomb = test::MakeBomb(w, Vec3(0, 0, 0));
    BossHelper* boss = w.Create("Boss")->AddComponent<BossHelper>([&](BossHelper& b) {
        b.expldScr = bomb;
        b.BossScore = label;
    });
    BossLevel() { w.Step(); }
};

// A null score skips SetLevelScore, so that row checks the label for a level with no score set.
// Each row gets a fresh scene, which keeps one score from carrying over into the next.
TEST(BossHelper, TheScoreLabelCountsUpToTheLevelScore) {
    struct Case {
        const char* score;
        const char* shown;
    };
    for (Case c : {Case{nullptr, "0"}, Case{"7", "7"}, Case{"1250", "1250"}}) {
        BossLevel s;
        if (c.score) s.hud->SetLevelScore(c.score);
        GameEvent::Trigger("BossScore");
        s.w.StepSeconds(0.35f);
        // Part way through, the text already has its final length: 1250 shows four digits at 0.35
        // s, whatever they are, and reads 1250 by 0.85 s.
        EXPECT_EQ(s.label->text.size(), std::string(c.shown).size()) << c.shown << ": half way";
        for (char ch : s.label->text)
            EXPECT_TRUE(ch >= '0' && ch <= '9') << "half way shows digits only: " << s.label->text;
        s.w.StepSeconds(0.5f);
        EXPECT_EQ(s.label->text, c.shown);
    }
}

// Losing and winning both carry "Player", so the bomb has to tell them apart by the event's name.
// GameOver goes first because an exploded bomb could no longer show that it was ignored.
TEST(BossHelper, TheBombGoesOffWhenTheLevelIsWon) {
    BossLevel s;
    GameEvent::Trigger("GameOver", "Player");
    EXPECT_FALSE(s.bomb->bombHasExploded);
    GameEvent::Trigger("SectionCompleted", "Player");
    EXPECT_TRUE(s.bomb->bombHasExploded);
}

TEST(ChestHelper, OpensWithCoinsAtTheWinAndClosesWhenTheCameraResets) {
    test::TestWorld w;
    auto ctrl = std::make_shared<AnimatorController>();
    // A minimal chest animator: each state is left only through its own trigger, so reading the
    // state's name later proves which trigger the helper fired.
    ctrl->Trigger("open").Trigger("close").State("Closed", 1.f).State("Open", 1.f);
    ctrl->OnTrigger("Closed", "Open", "open");
    ctrl->OnTrigger("Open", "Closed", "close");
    GameObject* chest = w.Create("Chest");
    auto* anim = chest->AddComponent<Animator>([&](Animator& a) { a.controller = ctrl; });
    auto* coins = w.Create("Coins", chest->transform())->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        // With play on awake off, the particles can be running later only because the win started
        // them.
        p.playOnAwake = false;
    });
    chest->AddComponent<ChestHelper>([&](ChestHelper& c) {
        c.chestAnim = anim;
        c.coinParticle = coins;
    });
    w.Step();
    EXPECT_FALSE(coins->IsPlaying());
    GameEvent::Trigger("SectionCompleted", "Player");
    w.Step(2);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Open"));
    EXPECT_TRUE(coins->IsPlaying());
    GameEvent::Trigger("RESETCAM");
    w.Step(2);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Closed"));
}

}  // namespace
}  // namespace isle
