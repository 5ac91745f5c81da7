// The tube stack: taps that add tubes from the pool, the cooldown and the limit, the computer's
// bursts, obstacles that knock tubes out, and boost pads.

#include <gtest/gtest.h>

#include "RunnerScene.h"

namespace isle::test {
namespace {

TEST(PlayerAddNewTube, ATapPutsATubeOnTopAndLiftsTheCharacter) {
    RunnerWorld s;
    GameObject* p = s.Runner("Player");
    s.w.Step();
    s.StartLevel();
    // This tap falls inside the default cooldown of 0.5 s, which also runs at the start of a
    // level. The next one comes after a further 0.6 s and counts.
    s.w.Tap({540, 1200});
    s.w.Step();
    EXPECT_EQ(s.w.events().Count("ADDTUBE"), 0);  // the cooldown from the start runs first
    s.w.StepSeconds(0.6f);
    s.w.Tap({540, 1200});
    EXPECT_EQ(s.w.events().Count("ADDTUBE", "Player"), 1);
    EXPECT_EQ(Tubes(p), 1);
    Transform* stack = Stack(p);
    // The new tube goes in at index 0 and the base stays last. Its centre is half a tube up, at
    // 0.25.
    ASSERT_EQ(stack->ChildCount(), 2);
    EXPECT_FLOAT_EQ(stack->GetChild(0)->LocalPosition().y, 0.25f);
    EXPECT_EQ(stack->GetChild(1)->gameObject()->name, "Base");

    s.w.Tap({540, 1200});  // cooling down
    EXPECT_EQ(Tubes(p), 1);
    s.w.StepSeconds(0.6f);
    s.w.Tap({540, 1200});
    EXPECT_EQ(Tubes(p), 2);
    // The second tube again takes index 0, with its centre at 0.5 + 0.25 = 0.75. Each tube costs
    // 0.2 of speed, so two bring 5 down to 4.6.
    EXPECT_FLOAT_EQ(stack->GetChild(0)->LocalPosition().y, 0.75f);
    EXPECT_FLOAT_EQ(p->GetComponent<PlayerMove>()->Speed, 5 - 0.4f);
    s.w.StepSeconds(0.5f);
    // Lifted to 0.5 above the new tube, it settles on its top.
    EXPECT_NEAR(CharacterOf(p)->LocalPosition().y, 1.0f, 0.06f);
}

TEST(PlayerAddNewTube, AtTheLimitTheCooldownFreezesAndALostTubeFreesAPlace) {
    RunnerWorld s;
    GameObject* p = s.Runner("Player", {.speed = 5, .maxTube = 2, .delayAdd = 0.2f});
    s.w.Step();
    s.StartLevel();
    // The taps are 0.3 s apart against a cooldown of 0.2 s, so timing blocks none of them. The
    // first two fill the stack and the limit of 2 turns the other four away.
    for (int i = 0; i < 6; ++i) {
        s.w.StepSeconds(0.3f);
        s.w.Tap({540, 1200});
    }
    EXPECT_EQ(Tubes(p), 2);
    auto* stack = p->GetComponent<PlayerAddNewTube>();
    EXPECT_GT(stack->localDelay, 0.f);  // frozen where it was
    const float frozen = stack->localDelay;
    s.w.StepSeconds(1);
    EXPECT_FLOAT_EQ(stack->localDelay, frozen);
    // A loss by another runner must not free a place here, so the tap after it still finds the
    // stack full.
    GameEvent::Trigger("LostTube", "Bot1");
    s.w.StepSeconds(0.5f);
    s.w.Tap({540, 1200});
    EXPECT_EQ(Tubes(p), 2);
    // The event alone lowers the counter, with no tube really leaving the stack. The frozen
    // cooldown then runs out within the 0.5 s and the tap adds the third tube of the run, hence
    // three ADDTUBE events for a count of 2.
    GameEvent::Trigger("LostTube", "Player");
    s.w.StepSeconds(0.5f);
    s.w.Tap({540, 1200});
    EXPECT_EQ(Tubes(p), 2);  // back at the limit: one lost, one added
    EXPECT_EQ(s.w.events().Count("ADDTUBE"), 3);
}

TEST(PlayerAddNewTube, WithTheLastTubeOutOfThePoolATapDoesNothingAndKeepsTheCooldown) {
    // The pool holds one tube while the limit is 5, so it is the empty pool and not the limit that
    // turns the second tap away.
    RunnerWorld s(1);
    GameObject* p = s.Runner("Player", {.speed = 5, .maxTube = 5, .delayAdd = 0.2f});
    s.w.Step();
    s.StartLevel();
    s.w.StepSeconds(0.3f);
    s.w.Tap({540, 1200});
    EXPECT_EQ(Tubes(p), 1);
    s.w.StepSeconds(0.3f);
    auto* stack = p->GetComponent<PlayerAddNewTube>();
    // The cooldown has already run out here, so the tap below fails for want of a tube alone. A
    // failed tap leaves the cooldown expired, and the runner does not have to wait again for a
    // tube it never got.
    EXPECT_LE(stack->localDelay, 0.f);
    s.w.Tap({540, 1200});
    EXPECT_EQ(Tubes(p), 1);
    EXPECT_LE(stack->localDelay, 0.f);  // not restarted
}

TEST(PlayerAddNewTube, PrepareMakesTheCharacterKinematicOnTheBaseAndNothingIsAddedUntilTheStart) {
    RunnerWorld s;
    GameObject* p = s.Runner("Player");
    s.w.Step();
    GameEvent::Trigger("SectionPrepare", "RESTART");
    // A full second is twice the default cooldown, so the tap is refused because the level has not
    // started, not because it comes too early.
    s.w.StepSeconds(1);
    s.w.Tap({540, 1200});
    EXPECT_EQ(Tubes(p), 0);
    Transform* c = CharacterOf(p);
    EXPECT_TRUE(c->gameObject()->GetComponent<RigidBody>()->IsKinematic());
    EXPECT_FLOAT_EQ(c->LocalPosition().y, 0.25f);
    // The start hands the character over to physics, which lets it settle on the tubes. GameOver
    // then closes the stack again, and the later tap adds nothing although the cooldown has had
    // time to end.
    GameEvent::Trigger("SectionStart");
    s.w.Step();
    EXPECT_FALSE(c->gameObject()->GetComponent<RigidBody>()->IsKinematic());
    GameEvent::Trigger("GameOver", "Player");
    s.w.StepSeconds(1);
    s.w.Tap({540, 1200});
    EXPECT_EQ(Tubes(p), 0);
}

// The player's run ends at the finish line (or, without one, at the end point): a tap after it stacks
// nothing, until the next level starts. Another runner's arrival takes nothing from the player.
TEST(PlayerAddNewTube, AfterItsRunnerIsOverTheLineATapStacksNothingUntilTheNextStart) {
    // Both arrival events end stacking, but only when they carry this runner's name. Speed 0 keeps
    // the runner where it is, so the event triggered by hand is the one arrival in the test.
    struct Case {
        GameEventId event;
        const char* runner;
        bool stacks;
    };
    for (const Case& c : {Case{events::CROSSEDLINE, "Player", false}, Case{events::LASTHOLE, "Player", false},
                          Case{events::CROSSEDLINE, "Bot1", true}, Case{events::LASTHOLE, "Bot1", true}}) {
        SCOPED_TRACE(std::string(c.event.view()) + " " + c.runner);
        RunnerWorld s;
        GameObject* p = s.Runner("Player", {.speed = 0, .delayAdd = 0.2f});
        s.w.Step();
        s.StartLevel();
        s.w.StepSeconds(0.3f);
        s.w.Tap({540, 1200});
        ASSERT_EQ(Tubes(p), 1);
        GameEvent::Trigger(c.event, c.runner);
        for (int i = 0; i < 3; ++i) {
            s.w.StepSeconds(0.3f);
            s.w.Tap({540, 1200});
        }
        // One tube from before the event plus three taps that each outlast the cooldown make 4;
        // when the run is over the first tube remains the only one.
        EXPECT_EQ(Tubes(p), c.stacks ? 4 : 1);
        EXPECT_EQ(s.w.events().Count("ADDTUBE", "Player"), c.stacks ? 4 : 1);
        s.StartLevel();
        s.w.StepSeconds(0.3f);
        s.w.Tap({540, 1200});
        // The event log runs on through the new start, so one more tube makes 4 + 1 = 5 or 1 + 1 =
        // 2.
        EXPECT_EQ(s.w.events().Count("ADDTUBE", "Player"), c.stacks ? 5 : 2) << "the next level stacks again";
    }
}

TEST(PlayerAddNewTube, AComputerStacksInBurstsThatMayEndOneAboveItsLimit) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        // Twenty pooled tubes are far more than the bot can stack, so its own limit of 3 decides.
        // Several seeds vary its random choices while keeping each run repeatable.
        RunnerWorld s(20, seed);
        GameObject* bot = s.Runner("Bot1", {.speed = 0, .isAI = true, .maxTube = 3, .delayAdd = 0.3f});
        s.w.Step();
        s.StartLevel();
        int most = 0;
        // The highest count is taken after each step, since the end value alone could miss a short
        // overshoot. A burst of two that begins at 2 tubes ends at 4, one above the limit.
        for (int f = 0; f < 60 * 20; ++f) {
            s.w.Step();
            most = std::max(most, Tubes(bot));
        }
        EXPECT_GE(most, 3) << seed;
        EXPECT_LE(most, 4) << seed;
        s.w.Tap({540, 1200});  // taps are the player's
        EXPECT_EQ(s.w.events().Count("ADDTUBE", "Player"), 0);
    }
}

TEST(PlayerAddNewTube, AGameOverInABurstStillAddsItsSecondTubeThenTheComputerStops) {
    RunnerWorld s(20);
    GameObject* bot = s.Runner("Bot1", {.speed = 0, .isAI = true, .maxTube = 10, .delayAdd = 1.f});
    s.w.Step();
    s.StartLevel();
    while (Tubes(bot) == 0) s.w.Step();
    // Raised as soon as the first tube shows, while the burst may still owe its second. The first
    // five seconds let that tube arrive, and the next five prove that no new burst begins.
    GameEvent::Trigger("GameOver", "Bot1");
    const int atGameOver = Tubes(bot);
    s.w.StepSeconds(5);
    EXPECT_LE(Tubes(bot) - atGameOver, 1);
    const int settled = Tubes(bot);
    s.w.StepSeconds(5);
    EXPECT_EQ(Tubes(bot), settled);
}

TEST(RemoveParentOnColl, AWallKnocksOutTheTubesBelowItsTopAndTheRunnerSpeedsUp) {
    RunnerWorld s;
    GameObject* p = s.Runner("Player", {.speed = 4, .delayAdd = 0.1f});
    s.Block("Wall", "Obstacle", {0, 0.5f, 0}, {3, 1.0f, 0.4f});
    s.w.Step();
    s.StartLevel();
    // Moved closer after the start, but still far enough from the wall at 0 for three taps to land
    // before contact.
    p->transform()->SetPosition({0, 0, -6});
    GameEvent::Trigger("TargetPos", Vec3{0, 0, 30});
    for (int i = 0; i < 3; ++i) {
        s.w.StepSeconds(0.15f);
        s.w.Tap({540, 1200});
    }
    ASSERT_EQ(Tubes(p), 3);
    s.w.StepSeconds(2.5f);
    // With a wall 1.0 high, the tubes spanning 0 to 0.5 and 0.5 to 1.0 are hit and the third is
    // not.
    EXPECT_EQ(s.w.events().Count("LostTube", "Player"), 2);
    EXPECT_EQ(Tubes(p), 1);
    // Three tubes take 0.6 off the speed and the two losses give 0.4 back, so 4 becomes 3.8.
    EXPECT_NEAR(p->GetComponent<PlayerMove>()->Speed, 4 - 0.6f + 0.4f, 1e-4f);
    EXPECT_FALSE(CharacterOf(p)->GetComponent<PlayerCheckCol>()->isDead);
    EXPECT_EQ(s.w.events().Count("GameOver"), 0);
    // The two knocked out stay behind at the wall, out of every stack.
    int behind = 0;
    // Tubes still waiting in the pool are inactive and the one in the stack has a parent, so an
    // active tube without a parent is one that was knocked out.
    for (auto& t : s.pool->pooledObjects)
        if (t->activeInHierarchy() && !t->transform()->Parent()) {
            ++behind;
            EXPECT_LT(t->transform()->Position().z, 0.5f);
        }
    EXPECT_EQ(behind, 2);
}

TEST(RemoveParentOnColl, CoinsAndRunnersLeaveTheStackWholeAndATubeOutOfItRaisesNoMore) {
    RunnerWorld s;
    GameObject* p = s.Runner("Player", {.speed = 4, .delayAdd = 0.1f});
    // Both blocks are triggers 0.5 high across the runner's lane, level with the bottom tube, so
    // the tube passes through them and their tags alone decide that it stays.
    s.Block("Coin", "Coin", {0, 0.25f, -4}, {1, 0.5f, 0.3f}, true);
    s.Block("OtherRunner", "Player", {0, 0.25f, -2}, {1, 0.5f, 0.3f}, true);
    s.w.Step();
    s.StartLevel();
    s.w.StepSeconds(0.15f);
    s.w.Tap({540, 1200});
    GameEvent::Trigger("TargetPos", Vec3{0, 0, 30});
    s.w.StepSeconds(2.f);
    EXPECT_EQ(s.w.events().Count("LostTube"), 0);
    EXPECT_EQ(Tubes(p), 1);

    // A loose tube tumbling through a wall says nothing.
    GameObject* loose = s.pool->GetPooledObjectByName("Tube");
    // Detached and placed before it is activated, so it first appears outside any stack and away
    // from the runner's lane at x = 0.
    loose->transform()->SetParent(nullptr);
    loose->transform()->SetPosition({6, 0.25f, 5});
    loose->SetActive(true);
    GameObject* wall = s.Block("Wall", "Obstacle", {6, 0.25f, 8}, {1, 1, 0.3f});
    s.w.Step(2);
    // The tube moves from z = 5 to 9.75 in steps of 0.25. Its trigger is 1.0 deep, so it cannot
    // skip the wall at 8.
    for (int i = 0; i < 20; ++i) {
        loose->transform()->SetPosition({6, 0.25f, 5.f + 0.25f * static_cast<float>(i)});
        s.w.Step();
    }
    EXPECT_EQ(s.w.events().Count("LostTube"), 0);
    (void)wall;
}

TEST(Boost, ARunnerOverAPadBoostsWhateverItsTagAndOtherThingsDoNot) {
    struct Case {
        std::string tag;
        bool boosts;
    };
    for (const Case& c : {Case{"Enemy", true}, Case{"Player", true}, Case{"Untagged", false}}) {
        RunnerWorld s;
        GameObject* r = s.Runner("Runner", {.speed = 4});
        // The tag is changed on the probe because that is the part that meets the pad. The BOOST
        // event still carries the root's name, Runner.
        r->transform()->Find("Probe")->gameObject()->tag = c.tag;
        // The pad spans -0.35 to -0.15 in height, inside the floor, and so overlaps the probe but
        // not the character.
        GameObject* pad = s.Block("Pad", "Untagged", {0, -0.25f, -4}, {2, 0.2f, 1.5f}, true);
        pad->AddComponent<Boost>();
        s.w.Step();
        s.StartLevel();
        GameEvent::Trigger("TargetPos", Vec3{0, 0, 30});
        s.w.StepSeconds(2);
        EXPECT_EQ(s.w.events().Count("BOOST", "Runner") > 0, c.boosts) << c.tag;
        EXPECT_EQ(s.w.events().Count("LostTube"), 0);
        if (c.boosts) {
            EXPECT_GT(r->GetComponent<PlayerMove>()->Speed, 4.5f) << c.tag;
        }
    }
}

}  // namespace
}  // namespace isle::test
