// The runner's victory animation: the first arrival of a level only, and every boost.

#include <gtest/gtest.h>

#include "game/ui/AnimHelper.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

// The animators sit on a child named Model, while the events name the root, so a helper has to
// match its runner through the parent. The constructor also starts a level, which leaves each test
// with no winner yet.
struct TwoRunners {
    test::TestWorld w;
    Animator* mine;
    Animator* theirs;
    AnimHelper* helper;

    static AnimatorControllerRef Controller() {
        auto c = std::make_shared<AnimatorController>();
        c->Trigger("victory").State("Run", 1.f).State("Victory", 1.f);
        c->OnTrigger("", "Victory", "victory");
        return c;
    }
    Animator* Runner(const char* name, AnimHelper** out) {
        GameObject* root = w.Create(name);
        GameObject* model = w.Create("Model", root->transform());
        auto* a = model->AddComponent<Animator>([](Animator& an) { an.controller = Controller(); });
        auto* h = model->AddComponent<AnimHelper>([&](AnimHelper& x) { x.anim = a; });
        if (out) *out = h;
        return a;
    }
    TwoRunners() {
        mine = Runner("Player", &helper);
        theirs = Runner("Bot1", nullptr);
        w.Step();
        GameEvent::Trigger("SectionStart");
    }
    // Accepts the trigger still waiting as well as the state already entered, so the result does
    // not depend on whether the animator has taken the transition yet.
    static bool Won(Animator* a) { return a->GetCurrentAnimatorStateInfo().IsName("Victory") || a->IsTriggerSet("victory"); }
};

TEST(AnimHelper, OnlyTheFirstArrivalOfALevelPlaysTheVictory) {
    TwoRunners s;
    // LASTHOLE and CROSSEDLINE both count as arrivals. The bot's comes first, so the player's
    // helper marks the level as won without playing anything, and its own runner's later arrival
    // is ignored until SectionStart clears the flag.
    GameEvent::Trigger("LASTHOLE", "Bot1");
    GameEvent::Trigger("CROSSEDLINE", "Player");
    s.w.Step();
    EXPECT_TRUE(TwoRunners::Won(s.theirs));
    EXPECT_FALSE(TwoRunners::Won(s.mine));
    EXPECT_TRUE(s.helper->hasWon);

    GameEvent::Trigger("SectionStart");
    EXPECT_FALSE(s.helper->hasWon);
    GameEvent::Trigger("CROSSEDLINE", "Player");
    s.w.Step();
    EXPECT_TRUE(TwoRunners::Won(s.mine));
}

TEST(AnimHelper, ABoostOfItsOwnRunnerPlaysItEvenAfterTheLevelWasWon) {
    TwoRunners s;
    GameEvent::Trigger("LASTHOLE", "Bot1");
    // A boost for another runner must leave this animator alone.
    GameEvent::Trigger("BOOST", "Bot2");
    s.w.Step();
    EXPECT_FALSE(TwoRunners::Won(s.mine));
    GameEvent::Trigger("BOOST", "Player");
    s.w.Step();
    EXPECT_TRUE(TwoRunners::Won(s.mine));
}

}  // namespace
}  // namespace isle
