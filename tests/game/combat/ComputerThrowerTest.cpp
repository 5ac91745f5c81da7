// The computer's thrower: its weapon choice, its own rhythm of charges and throws, and its aim at
// the section it stands on.

#include "CombatFixture.h"
#include "game/core/LevelSectionSpawner.h"

namespace isle::test {
namespace {

// Puts a computer's thrower on a level of two sections 16 apart, whose aim points lie 8 ahead of
// them, at z = 8 and z = 24. The bot stays locked until a test triggers SectionStart.
class ComputerThrower : public CombatFixture {
protected:
    void SetUp() override {
        MakeGround();
        spawner = w.Create("Level")->AddComponent<LevelSectionSpawner>();
        for (int k = 0; k < 2; ++k) {
            auto* s = w.Create("Section" + std::to_string(k));
            s->transform()->SetPosition({0, 0, 16.f * k});
            w.Create("Stand", s->transform());
            w.Create("Deco", s->transform());
            w.Create("Aim", s->transform())->transform()->SetLocalPosition({0, 0, 8});
            spawner->listSections.emplace_back(s);
        }
        target = w.Create("Target");
        bot = MakeThrower("Bot", "Enemy", {2, 0, 0}, true, [&](ThrowController& t) {
            t.targetPoint = target->transform();
            t.movingType = ThrowController::MovingTypePl::Run;
        });
        w.Step();
    }
    std::string_view State() { return bot->animator->GetCurrentAnimatorStateInfo().name; }

    LevelSectionSpawner* spawner = nullptr;
    GameObject* target = nullptr;
    ThrowController* bot = nullptr;
};

TEST_F(ComputerThrower, TakesAnOpponentsWeaponAndWaitsForTheLevelToStart) {
    EXPECT_GE(bot->weaponIdx, 1);
    EXPECT_LE(bot->weaponIdx, 2) << "never the player's (0) nor the last of four";
    ASSERT_TRUE(bot->weaponScript);
    EXPECT_EQ(ObjectPooler::StringsMatch(bot->weaponScript->gameObject()->name,
                                         mgr->weaponTemplates[bot->weaponIdx]->Name()),
              true);
    // Longer than the longest wait and charge together, 2.5 + 1 = 3.5 s, so an unlocked bot would
    // have thrown by now.
    w.StepSeconds(5);
    EXPECT_TRUE(bot->hasWeapon) << "locked: no throw before the level starts";
    EXPECT_EQ(State(), "Idle");
}

TEST_F(ComputerThrower, ThrowsOnItsOwnAtTheAimPointOfItsSection) {
    GameEvent::Trigger("SectionStart");
    int throws = 0;
    std::vector<Ref<WeaponScript>> seen;
    for (int i = 0; i < 60 * 12; ++i) {
        w.Step();
        // A weapon counts as thrown once it is activated and has no parent, which means it has
        // left the hand. It can fly for many frames, so seen keeps it from being counted again in
        // the next one.
        WeaponScript* ws = bot->weaponScript.Get();
        if (ws && ws->activated && ws->transform()->Parent() == nullptr &&
            std::find(seen.begin(), seen.end(), ws) == seen.end()) {
            seen.emplace_back(ws);
            ++throws;
        }
    }
    // Waits of 0.5 to 2.5 s and charges of 0.3 to 1 s: between 3 and 15 throws in 12 s.
    EXPECT_GE(throws, 3);
    // The bounds come from 12 / (2.5 + 1), about 3.4, and 12 / (0.5 + 0.3) = 15.
    EXPECT_LE(throws, 15);
    EXPECT_EQ(target->transform()->Position(), Vec3(0, 0, 8)) << "moved to the aim point before each throw";
    EXPECT_EQ(bot->weaponScript->minVelocity, 1);
}

TEST_F(ComputerThrower, NeverChargesWhileRunningToTheNextSection) {
    GameEvent::Trigger("SectionStart");
    w.StepSeconds(0.5f);
    // The section number goes up before the event, which carries the thrower's name; runNow is
    // expected as soon as Trigger returns, with no frame in between.
    bot->IncreaseLocalSecNum();
    GameEvent::Trigger("SECTIONDONE", "Bot");
    ASSERT_TRUE(bot->runNow);
    bool charged = false;
    while (bot->runNow) {
        w.Step();
        // A charge trigger that is still waiting counts too, since it could start the clip later.
        charged = charged || State() == "Charge" || bot->animator->IsTriggerSet("charge");
    }
    EXPECT_FALSE(charged);
    EXPECT_EQ(bot->transform()->Position().z, 16);
}

TEST_F(ComputerThrower, AChargeWithAnEmptyHandEndsIdle) {
    GameEvent::Trigger("SectionStart");
    w.StepSeconds(0.5f);
    // Empty the hand the way an animation could: the weapon drops and throwing locks, then unlock.
    bot->WeaponNoHold();
    // Cleared after WeaponNoHold, which locks throwing; in the other order the lock would stay and
    // the bot would not charge.
    bot->notReady = false;
    bot->hasWeapon = false;
    bool idledAfterCharge = false;
    bool sawCharge = false;
    for (int i = 0; i < 60 * 5 && !idledAfterCharge; ++i) {
        w.Step();
        if (State() == "Charge") sawCharge = true;
        // The bot is idle before it charges as well, so Idle counts only once Charge has been
        // seen.
        if (sawCharge && State() == "Idle") idledAfterCharge = true;
    }
    EXPECT_TRUE(idledAfterCharge);
    EXPECT_FALSE(bot->animator->IsTriggerSet("throw"));
}

}  // namespace
}  // namespace isle::test
