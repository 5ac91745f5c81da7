// Moving on from section to section: "SECTIONDONE" for a thrower, teleports and runs, jumps over
// the gaps, the finishing run after the last section, and the section goal trigger.

#include "CombatFixture.h"
#include "game/combat/DoActionOnEnterMM.h"
#include "game/combat/MyCursor.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/ui/GUIManager.h"

namespace isle::test {
namespace {

// Base for the section tests: a spawner with three islands at z 0, 16 and 32, each with its stand
// point 0.5 up, so the positions expected below can be read off as island z plus offset.
class SectionMoves : public CombatFixture {
protected:
    void SetUp() override {
        spawner = w.Create("Level")->AddComponent<LevelSectionSpawner>();
        // Three islands 16 apart: stand point, a filler, and the aim point 6 ahead of the stand.
        for (int k = 0; k < 3; ++k) {
            auto* s = w.Create("Section" + std::to_string(k));
            s->transform()->SetPosition({0, 0, 16.f * k});
            w.Create("Stand", s->transform())->transform()->SetLocalPosition({0, 0.5f, 0});
            w.Create("Deco", s->transform());
            w.Create("Aim", s->transform())->transform()->SetLocalPosition({0, 0, 6});
            spawner->listSections.emplace_back(s);
        }
    }
    // Takes the thrower as an argument so that it exists before the level start is sent. The event
    // log is cleared last, so counts in the tests leave out whatever the start itself raised. The
    // start also puts CurSectionNum back to 0, so a test has to set its section after this call.
    ThrowController* Start(ThrowController* t) {
        w.Step();
        GameEvent::Trigger("SectionStart");
        w.StepSeconds(0.5f);
        w.events().Clear();
        return t;
    }
    LevelSectionSpawner* spawner = nullptr;
};

TEST_F(SectionMoves, ATeleportLandsOnTheNextStandPointInTheThrowersOwnLane) {
    auto* bot = Start(MakeThrower("Bot", "Enemy", {4, 0, 0}, true));
    // The event's value is the name of the thrower that is done; a bot with another name neither
    // moves nor has the ranking asked.
    GameEvent::Trigger("SECTIONDONE", "Someone else");
    EXPECT_EQ(bot->transform()->Position(), Vec3(4, 0, 0));
    EXPECT_EQ(w.events().Count("CHECKPOS"), 0);

    // A bot finds its next section through its own counter, which therefore has to go up before
    // the event: 1 stands for the island at z 16.
    bot->IncreaseLocalSecNum();
    GameEvent::Trigger("SECTIONDONE", "Bot");
    // Height and depth come from the stand point (0.5 and 16), while x stays at the bot's own 4.
    EXPECT_EQ(bot->transform()->Position(), Vec3(4, 0.5f, 16));
    EXPECT_EQ(w.events().Count("CHECKPOS"), 1);
}

TEST_F(SectionMoves, AfterTheLastSectionTheThrowerRunsOnAndFinishesOnce) {
    auto* bot = Start(MakeThrower("Bot", "Enemy", {4, 0, 0}, true));
    // The sections are 0 to 2, so 3 means that none is left.
    bot->localSectionNum = 3;
    GameEvent::Trigger("SECTIONDONE", "Bot");
    EXPECT_TRUE(bot->notReady);
    // The move to z 25 happens within the event itself, in the bot's lane; only LASTHOLE comes
    // later.
    EXPECT_EQ(bot->transform()->Position(), Vec3(4, 0, 25));
    GameEvent::Trigger("SECTIONDONE", "Bot");  // nothing more starts, but the ranking is asked again
    EXPECT_EQ(w.events().Count("CHECKPOS"), 2);
    // The two checks bracket the finish: none at 0.9 s, one by 1.1 s. The repeated event above
    // must not add a second one.
    w.StepSeconds(0.9f);
    EXPECT_EQ(w.events().Count("LASTHOLE"), 0);
    w.StepSeconds(0.2f);
    // LASTHOLE carries "Enemy", the second argument of MakeThrower, where SECTIONDONE went by the
    // name "Bot".
    EXPECT_EQ(w.events().Count("LASTHOLE", "Enemy"), 1);
    w.StepSeconds(2);
    EXPECT_EQ(w.events().Count("LASTHOLE"), 1);
}

TEST_F(SectionMoves, ARunTakesTwoSecondsAndEndsOnTheStandPointAtStartHeight) {
    auto* p = Start(MakePlayer([](ThrowController& t) { t.movingType = ThrowController::MovingTypePl::Run; }));
    // The player's section is the spawner's counter, not a localSectionNum as with the bot.
    spawner->CurSectionNum = 1;
    GameEvent::Trigger("SECTIONDONE", "Player");
    EXPECT_TRUE(p->runNow);
    EXPECT_EQ(w.events().Count("CHECKPOS"), 1);
    // No aiming and no throwing while running.
    w.Press({540, 900});
    w.Step();
    EXPECT_FALSE(p->isDragging);
    w.Release();
    // With the step above this is about 1.92 s into the run, and the next wait takes it to 2.12 s,
    // so the end must fall around 2 s.
    w.StepSeconds(1.9f);
    EXPECT_TRUE(p->runNow);
    w.StepSeconds(0.2f);
    EXPECT_FALSE(p->runNow);
    // The ranking is asked once when the run starts and once more when it ends.
    EXPECT_EQ(w.events().Count("CHECKPOS"), 2);
    // The height stays at the 0 the run began with, unlike a teleport, which takes the stand
    // point's 0.5.
    EXPECT_EQ(p->transform()->Position(), Vec3(0, 0, 16));
}

TEST_F(SectionMoves, ARunAcrossTwoJumpMarkersJumpsOnce) {
    auto* p = Start(MakePlayer([](ThrowController& t) { t.movingType = ThrowController::MovingTypePl::Run; }));
    MakeBox("Gap1", "Jump", {0, 1, 5}, {10, 4, 0.5f}, true);
    MakeBox("Gap2", "Jump", {0, 1, 10}, {10, 4, 0.5f}, true);
    spawner->CurSectionNum = 1;
    GameEvent::Trigger("SECTIONDONE", "Player");
    int jumps = 0;
    int64_t endFrame = -1;
    bool wasJumping = false;
    // Stops at the step in which the run ends, or after 240 steps. A run that never ends leaves
    // endFrame at -1, which would pass the frame check below, so the position and CHECKPOS checks
    // are what catch it.
    for (int i = 0; i < 240 && endFrame < 0; ++i) {
        w.Step();
        // Counts only the change from not jumping to jumping, as the flag can stay set over many
        // steps.
        if (p->hasJumped && !wasJumping) ++jumps;
        wasJumping = p->hasJumped;
        if (!p->runNow) endFrame = w->time().frameCount;
    }
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(w.events().Count("CHECKPOS"), 2);
    EXPECT_EQ(p->transform()->Position(), Vec3(0, 0, 16));
    // The jump is a 0.5 s arc from the first marker: the run is over well before its 2 s.
    EXPECT_LT(endFrame - w.events().All().front().frame, 90);
}

TEST_F(SectionMoves, ThePlayersCursorTakesTheDepthOfTheNextSection) {
    auto* cursorObj = w.Create("Cursor");
    auto* cursor = cursorObj->AddComponent<MyCursor>();
    auto* p = Start(MakePlayer([&](ThrowController& t) { t.targetCursor = cursorObj->transform(); }));
    // The level start has already put the cursor at the depth for section 0, which is 10 from the
    // island's origin.
    EXPECT_FLOAT_EQ(cursor->startPos.z, 10);
    EXPECT_FLOAT_EQ(cursor->newZPos, cursor->newZPosInit);
    spawner->CurSectionNum = 1;
    GameEvent::Trigger("SECTIONDONE", "Player");
    EXPECT_FLOAT_EQ(cursor->startPos.z, 16 + 10);
    // Island z 16, its aim point 6 further on, and 2 beyond that: 24.
    EXPECT_FLOAT_EQ(cursor->newZPos, 16 + 6 + 2);
    // A level start takes both the section counter and the cursor's depth back to the first
    // island.
    GameEvent::Trigger("SectionStart");
    EXPECT_EQ(spawner->CurSectionNum, 0);
    EXPECT_FLOAT_EQ(cursor->startPos.z, 10);
    (void)p;
}

TEST_F(SectionMoves, ThePlayersBarCountsTheSectionsDoneAndTheCameraStaysForTheFinalRun) {
    // Three entries, as many as there are islands, so one section done fills a third of the bar
    // and three fill it.
    spawner->CurrentLevelData.sectionEnviroments.resize(3);
    auto* bar = w.Create("Bar")->AddComponent<ProgressBarWidget>([](ProgressBarWidget& b) { b.PlayerID = "Player1"; });
    // The bar has to be registered before Start, whose level start is what empties it.
    w.Create("HUD")->AddComponent<GUIManager>([&](GUIManager& g) { g.HealthBars.emplace_back(bar); });
    auto* p = Start(MakePlayer());
    EXPECT_FLOAT_EQ(bar->BarProgress, 0) << "a level start empties it";
    spawner->CurSectionNum = 1;
    GameEvent::Trigger("SECTIONDONE", "Player");
    EXPECT_NEAR(bar->BarProgress, 1.f / 3, 1e-5f);
    spawner->CurSectionNum = 3;
    GameEvent::Trigger("SECTIONDONE", "Player");
    EXPECT_FLOAT_EQ(bar->BarProgress, 1);
    EXPECT_TRUE(p->notReady);
    w.StepSeconds(1.1f);
    EXPECT_EQ(w.events().Count("LASTHOLE", "Player"), 1);
}

// The goal trigger of a section, with weapons dropped through it.
class SectionGoal : public SectionMoves {
protected:
    // The box is 30 wide, so weapons dropped in either thrower's lane pass through it. The two
    // counters keep plain entries apart from those credited to a thrower.
    DoActionOnEnterMM* MakeGoal(Vec3 pos) {
        auto* go = MakeBox("Goal", "Untagged", pos, {30, 2, 2}, true);
        return go->AddComponent<DoActionOnEnterMM>([&](DoActionOnEnterMM& d) {
            d.newEventEnter.AddListener([this] { ++enters; });
            d.newEventEnterWeapon.AddListener([this] { ++weaponEnters; });
        });
    }
    // Lets the thrower's next weapon fall through the goal from above.
    void DropThrough(ThrowController* t, Vec3 above) {
        auto* go = pool->GetPooledObjectByName(t->isAIController ? "Weapon1" : "Weapon0");
        // Names the thrower that the goal is to credit; the weapon comes straight from the pool
        // and was never armed by one.
        go->GetComponent<WeaponScript>()->throwCtrl = t;
        go->transform()->SetParent(nullptr);
        go->transform()->SetPosition(above);
        go->SetActive(true);
        go->GetComponent<WeaponScript>()->SetForce({0, 0, 0}, -1);
    }
    int enters = 0;
    int weaponEnters = 0;
};

TEST_F(SectionGoal, EachThrowerCountsOncePerLevelStartAndMovesOnASecondLater) {
    auto* p = Start(MakePlayer());
    auto* bot = MakeThrower("Bot", "Enemy", {4, 0, 0}, true);
    // The player has already started, so this sends a second level start that includes the bot and
    // clears the log again.
    Start(bot);
    MakeGoal({0, 3, 8});
    DropThrough(p, {0, 6, 8});
    DropThrough(bot, {4, 6, 8});
    // Ends as soon as both weapons are counted, so the one-second wait before SECTIONDONE is still
    // running at the checks below.
    for (int i = 0; i < 90 && weaponEnters < 2; ++i) w.Step();
    ASSERT_EQ(weaponEnters, 2) << "both weapons are counted";
    EXPECT_EQ(spawner->CurSectionNum, 1) << "the player's section counts at once";
    EXPECT_EQ(bot->localSectionNum, 1);
    EXPECT_EQ(w.events().Count("SECTIONDONE"), 0);
    w.StepSeconds(1.05f);
    EXPECT_EQ(w.events().Count("SECTIONDONE", "Player"), 1);
    EXPECT_EQ(w.events().Count("SECTIONDONE", "Bot"), 1);
    EXPECT_EQ(p->transform()->Position().z, 16);

    DropThrough(p, {-3, 6, 8});  // another weapon of the same thrower: nothing
    w.StepSeconds(1.5f);
    EXPECT_EQ(weaponEnters, 2);
    EXPECT_EQ(spawner->CurSectionNum, 1);
    // The plain enter actions ran for the third weapon too, although it was not credited.
    EXPECT_GE(enters, 3);

    GameEvent::Trigger("SectionStart");
    w.StepSeconds(0.5f);
    DropThrough(p, {0, 6, 8});
    w.StepSeconds(1.5f);
    EXPECT_EQ(weaponEnters, 3) << "counted again after a level start";
}

TEST_F(SectionGoal, SomethingThatIsNoWeaponOnlyRunsTheEnterActions) {
    auto* goal = MakeGoal({0, 3, 8});
    auto* rock = MakeBox("Rock", "Untagged", {50, 0, 0}, {1, 1, 1}, false);
    // The trigger is called directly; both boxes stand far outside the goal, so physics adds no
    // entries of its own.
    goal->OnTriggerEnter(rock->GetComponent<Collider>());
    // The tag alone does not make a weapon: without a WeaponScript the entry is logged and not
    // credited.
    auto* tagged = MakeBox("Fake", "Weapon", {60, 0, 0}, {1, 1, 1}, false);
    goal->OnTriggerEnter(tagged->GetComponent<Collider>());
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(weaponEnters, 0);
    EXPECT_TRUE(w.Logged("No WeaponScript"));
}

}  // namespace
}  // namespace isle::test
