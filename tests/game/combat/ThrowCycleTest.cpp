// The weapon cycle as the player plays it: press, drag, release, the clip's release moment, the
// re-arm, recalls and catches, and the level's start and end.

#include "CombatFixture.h"
#include "engine/LineRenderer.h"
#include "game/combat/ProjectileArc.h"

namespace isle::test {
namespace {

// Base for the weapon tests: brings a player to the point where it is armed and unlocked, and
// steps past the release moment of a throw.
class ThrowCycle : public CombatFixture {
protected:
    // Runs init on the thrower while it is being made, then starts the level. On return the player
    // is unlocked and the half second has given it time to be armed.
    ThrowController* StartLevel(const std::function<void(ThrowController&)>& init = {}) {
        MakeGround();
        auto* p = MakePlayer(init);
        w.Step();
        GameEvent::Trigger("SectionStart");
        w.StepSeconds(0.5f);
        return p;
    }
    // Steps until the thrown weapon has left the hand (the clip's release moment).
    void StepToRelease() { w.StepSeconds(kThrowRelease + 0.05f); }
    std::string_view State(ThrowController* t) { return t->animator->GetCurrentAnimatorStateInfo().name; }
};

TEST_F(ThrowCycle, ReleaseLaunchesAtTheClipsMomentAndReArmsAFifthOfASecondLater) {
    auto* p = StartLevel();
    WeaponScript* first = Held(p);
    ASSERT_TRUE(first);
    ASSERT_FALSE(p->notReady);

    w.Press({540, 900});
    w.Step(3);
    EXPECT_TRUE(p->isDragging);
    EXPECT_EQ(State(p), "Charge");
    w.Release();
    w.Step();
    // hasWeapon goes false with the release of the press, though the weapon is still in the hand
    // until the clip lets it go; the two must not be taken for the same thing.
    EXPECT_FALSE(p->hasWeapon);
    EXPECT_FALSE(p->isDragging);
    EXPECT_EQ(Held(p), first) << "the weapon leaves the hand at the clip's release moment";

    StepToRelease();
    EXPECT_TRUE(first->activated);
    EXPECT_EQ(first->transform()->Parent(), nullptr);
    EXPECT_FALSE(first->body()->IsKinematic());
    // Only about 0.05 s have passed since the release moment, so the re-arm at 0.2 s is still to
    // come. Several tests below use this gap.
    EXPECT_EQ(Held(p), nullptr);

    w.StepSeconds(0.2f);
    ASSERT_NE(Held(p), nullptr);
    EXPECT_NE(Held(p), first);
    EXPECT_TRUE(p->hasWeapon);
    EXPECT_TRUE(Held(p)->throwCtrl == p);
    EXPECT_TRUE(Held(p)->body()->IsKinematic());
    // A held weapon is kinematic and without contacts, so physics neither moves it out of the hand
    // nor lets it hit anything.
    EXPECT_FALSE(Held(p)->body()->DetectCollisions());
}

TEST_F(ThrowCycle, PressAndReleaseWhileLockedDoNothing) {
    MakeGround();
    auto* arc = w.Create("Arc");
    arc->AddComponent<LineRenderer>();
    auto* pa = arc->AddComponent<ProjectileArc>();
    // The arc starts switched off, so finding it on after the press would mean that a drag had
    // begun.
    arc->SetActive(false);
    auto* p = MakePlayer([&](ThrowController& t) { t.projectileArc = pa; });
    w.Step();  // a thrower is locked until its level starts
    ASSERT_TRUE(p->notReady);
    WeaponScript* held = Held(p);
    ASSERT_TRUE(held);

    w.Press({540, 900});
    w.Step(3);
    EXPECT_FALSE(p->isDragging);
    EXPECT_FALSE(arc->activeSelf());
    w.Release();
    w.StepSeconds(0.5f);
    EXPECT_TRUE(p->hasWeapon);
    EXPECT_EQ(Held(p), held);
    EXPECT_FALSE(held->activated);
    EXPECT_EQ(State(p), "Idle");
}

TEST_F(ThrowCycle, AReleaseWithAnEmptyHandOnlyEndsTheDrag) {
    auto* arc = w.Create("Arc");
    arc->AddComponent<LineRenderer>();
    auto* pa = arc->AddComponent<ProjectileArc>();
    arc->SetActive(false);
    auto* p = StartLevel([&](ThrowController& t) { t.projectileArc = pa; });
    Throw();
    StepToRelease();
    ASSERT_EQ(Held(p), nullptr);

    w.Press({540, 900});
    w.Step();
    // An empty hand does not stop a drag from starting or the arc from showing; it matters only at
    // the release.
    EXPECT_TRUE(p->isDragging);
    EXPECT_TRUE(arc->activeSelf());
    w.Release();
    w.Step();
    EXPECT_FALSE(p->isDragging);
    EXPECT_FALSE(arc->activeSelf());
    // A throw requested here would be meant for a weapon that is not there and could carry over to
    // the one the re-arm brings.
    EXPECT_FALSE(p->animator->IsTriggerSet("throw"));
    w.StepSeconds(0.3f);
    EXPECT_TRUE(p->hasWeapon);
    EXPECT_NE(Held(p), nullptr);
}

// A hit right after the release recalls whatever the thrower's weapon fields name at that moment.
TEST_F(ThrowCycle, AHitBeforeTheReArmFreezesTheThrownWeaponAndTheCatchTakesTheFreshOne) {
    auto* p = StartLevel();
    Throw();
    StepToRelease();
    // Until the re-arm the field still names the weapon in flight, which is why the recall below
    // reaches that one.
    WeaponScript* thrown = p->weaponScript.Get();
    ASSERT_TRUE(thrown && thrown->activated);

    p->WeaponStartPull(true);  // as the weapon's hit zone does
    const Vec3 frozenAt = thrown->transform()->Position();
    EXPECT_TRUE(thrown->body()->IsKinematic());
    EXPECT_FALSE(thrown->body()->DetectCollisions());
    EXPECT_FALSE(thrown->model->gameObject()->activeSelf());

    // About 0.25 s after the release, so the re-arm has run and the field now names the fresh
    // weapon.
    w.StepSeconds(0.2f);  // the re-arm comes first
    WeaponScript* fresh = Held(p);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, thrown);
    w.StepSeconds(kCatchAt + 0.1f);  // the pulling clip brings the catch
    EXPECT_FALSE(p->pulling);
    // The catch goes by the field at its own moment, not at the recall's, so the thrown weapon
    // stays frozen in the scene.
    EXPECT_EQ(Held(p), fresh);
    EXPECT_TRUE(fresh->model->gameObject()->activeSelf());
    EXPECT_EQ(thrown->transform()->Position(), frozenAt);
    EXPECT_EQ(thrown->transform()->Parent(), nullptr);
}

TEST_F(ThrowCycle, ACatchBeforeTheReArmTakesTheThrownWeaponBack) {
    auto* p = StartLevel();
    Throw();
    StepToRelease();
    WeaponScript* thrown = p->weaponScript.Get();
    p->WeaponStartPull(true);
    // Sent by hand, as the clip would bring the catch only after the re-arm.
    p->OnAnimationEvent("WeaponCatch");
    EXPECT_EQ(Held(p), thrown);
    EXPECT_TRUE(thrown->model->gameObject()->activeSelf());
    EXPECT_EQ(thrown->transform()->LocalPosition(), Vector3::zero);
    w.StepSeconds(0.3f);  // the re-arm finds the hand taken
    // A re-arm that did not look at the hand first would put a second weapon beside the caught
    // one.
    EXPECT_EQ(p->hand->ChildCount(), 1);
    EXPECT_EQ(Held(p), thrown);
    EXPECT_TRUE(p->hasWeapon);
}

TEST_F(ThrowCycle, AHitAfterTheReArmHidesTheFreshWeaponUntilTheCatch) {
    auto* p = StartLevel();
    Throw();
    StepToRelease();
    WeaponScript* thrown = p->weaponScript.Get();
    // Past the re-arm, so the recall finds the fresh weapon in the field and the one in flight is
    // left alone.
    w.StepSeconds(0.25f);
    WeaponScript* fresh = Held(p);
    ASSERT_TRUE(fresh && fresh != thrown);

    p->WeaponStartPull(true);
    EXPECT_FALSE(fresh->model->gameObject()->activeSelf());
    EXPECT_TRUE(thrown->activated) << "the thrown weapon flies on";
    w.StepSeconds(kCatchAt + 0.1f);
    EXPECT_TRUE(fresh->model->gameObject()->activeSelf());
    EXPECT_FALSE(p->pulling);
    // The thrower's flag and the animator's bool are separate and both have to be cleared by the
    // catch.
    EXPECT_FALSE(p->animator->GetBool("pulling"));
    EXPECT_EQ(Held(p), fresh);
}

// Another weapon's hit can recall a weapon launched a moment ago: it stays frozen and untouchable,
// and its trail goes out with its model.
TEST_F(ThrowCycle, AWeaponRecalledRightAfterItsLaunchStaysFrozenWithoutContacts) {
    auto* p = StartLevel();
    Throw();
    StepToRelease();
    // Waits for the re-arm, as the second throw needs a weapon in the hand.
    w.StepSeconds(0.25f);
    Throw();
    StepToRelease();
    WeaponScript* second = p->weaponScript.Get();
    ASSERT_TRUE(second && second->activated);
    p->WeaponStartPull(true);
    const Vec3 frozenAt = second->transform()->Position();
    // Long enough to pass the moment 0.15 s after the launch at which a weapon's collisions come
    // on; the recall must have called that off.
    w.StepSeconds(0.5f);
    EXPECT_FALSE(second->body()->DetectCollisions());
    EXPECT_FALSE(second->trail->activeSelf());
    EXPECT_EQ(second->transform()->Position(), frozenAt);
}

TEST_F(ThrowCycle, ACaughtWeaponKeepsNothingPendingFromItsFlight) {
    auto* p = StartLevel();
    Throw();
    StepToRelease();
    WeaponScript* thrown = p->weaponScript.Get();  // its collisions come on 0.15 s after the launch
    p->WeaponStartPull(true);
    p->OnAnimationEvent("WeaponCatch");
    ASSERT_EQ(Held(p), thrown);
    // Covers the same 0.15 s moment, this time with the weapon back in the hand.
    w.StepSeconds(0.5f);
    EXPECT_FALSE(thrown->body()->DetectCollisions()) << "collisions stay off in the hand";
    EXPECT_EQ(Held(p), thrown);
}

TEST_F(ThrowCycle, RecallAndCatchWithoutAnyWeaponDoNothing) {
    // No weapon list: the pool can give nothing, so no weapon ever comes into the hand.
    mgr->weaponTemplates.clear();
    auto* p = MakePlayer();
    w.Step();
    EXPECT_TRUE(w.Logged("NO WEAPON FOUND"));
    // So hasWeapon does not prove that there is a weapon; code that needs one has to check
    // weaponScript as well.
    EXPECT_TRUE(p->hasWeapon) << "set even when the pool gave none";
    p->WeaponStartPull(true);
    EXPECT_FALSE(p->pulling);
    // Clip events can arrive with no weapon in the fields, so each handler has to cope with that.
    p->OnAnimationEvent("WeaponCatch");
    p->OnAnimationEvent("WeaponStuck");
    p->OnAnimationEvent("WeaponNoHold");
    EXPECT_TRUE(p->notReady);
}

TEST_F(ThrowCycle, AWeaponTemplateWithoutAWeaponComponentIsReportedAndCannotBeLaunched) {
    pool->itemsToPool.push_back({MakePrefab("Stick", [](GameObject&) {}), 1, true, true});
    // The manager's template has to be the very prefab the pool was given, and both must be in
    // place before the player arms itself.
    mgr->weaponTemplates[0] = pool->itemsToPool.back().objectToPool;
    auto* p = StartLevel();
    EXPECT_TRUE(w.Logged("No Weaponscr"));
    // Asserted because GetChild(0) below needs a child.
    ASSERT_EQ(p->hand->ChildCount(), 1);
    Transform* stick = p->hand->GetChild(0);
    Throw();
    w.StepSeconds(0.5f);
    EXPECT_EQ(stick->Parent(), nullptr) << "let go where it was";
    EXPECT_TRUE(p->hasWeapon) << "the re-arm still runs";
}

TEST_F(ThrowCycle, GameOverWithAnyValueLocksEveryThrowerAndOnlyThePlayerLoses) {
    auto* p = StartLevel();
    auto* ai = MakeThrower("Bot", "Enemy", {3, 0, 0}, true);
    w.Step();
    // The bot joined after the first level start and is still locked, so the start is sent again
    // for it.
    GameEvent::Trigger("SectionStart");
    w.Step();
    // The value names neither thrower, yet both are locked.
    GameEvent::Trigger("GameOver", "Someone");
    // Gives the animators time to change state before their names are read.
    w.Step(2);
    EXPECT_TRUE(p->notReady);
    EXPECT_TRUE(ai->notReady);
    EXPECT_EQ(State(p), "Lose");
    EXPECT_NE(State(ai), "Lose");
}

TEST_F(ThrowCycle, WonLevelLocksAndACatchAfterItCheersAgain) {
    auto* p = StartLevel();
    Throw();
    StepToRelease();
    w.StepSeconds(0.3f);
    // The pull begins before the level is won, so its catch arrives after the win: it must still
    // end the pull and leave the player in Victory.
    p->WeaponStartPull(true);
    GameEvent::Trigger("SectionCompleted");
    EXPECT_TRUE(p->notReady);
    EXPECT_TRUE(p->wonLevel);
    w.StepSeconds(kCatchAt + 0.1f);
    EXPECT_FALSE(p->pulling);
    EXPECT_EQ(State(p), "Victory");
}

TEST_F(ThrowCycle, LevelStartPutsTheThrowerBackAndFillsAnEmptyHandAfterThreeTenths) {
    auto* p = StartLevel();
    // Drops the weapon into the scene and locks the thrower, which sets up the empty hand for the
    // level start.
    p->WeaponNoHold();
    WeaponScript* dropped = p->weaponScript.Get();
    EXPECT_TRUE(p->notReady);
    EXPECT_EQ(dropped->transform()->Parent(), nullptr);
    p->transform()->SetPosition({0, 0, 30});
    p->hitScoreAI = 7;

    GameEvent::Trigger("SectionStart");
    // Lock, position and score are reset within the event itself, with no step in between; only
    // the weapon takes time.
    EXPECT_FALSE(p->notReady);
    EXPECT_EQ(p->transform()->Position(), Vec3(0, 0, 0));
    EXPECT_EQ(p->hitScoreAI, 0);
    // The checks at 0.25 s and 0.35 s bracket the 0.3 s delay.
    w.StepSeconds(0.25f);
    EXPECT_EQ(Held(p), nullptr);
    w.StepSeconds(0.1f);
    ASSERT_NE(Held(p), nullptr);
    // The dropped weapon is still active in the scene, so the hand gets another one.
    EXPECT_NE(Held(p), dropped);
    EXPECT_TRUE(dropped->gameObject()->activeInHierarchy()) << "the dropped weapon stays in the scene";
}

}  // namespace
}  // namespace isle::test
