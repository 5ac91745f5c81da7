#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "support/EngineWorld.h"

using namespace isle;

namespace {

// Records clip events with the frame they arrived in, the way the thrower's WeaponThrow would run.
struct EventLog : Component, AnimationEventReceiver {
    std::vector<std::pair<std::string, int64_t>> got;
    void OnAnimationEvent(std::string_view name) override { got.emplace_back(std::string(name), Time::FrameCount()); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& [n, f] : got) out.push_back(n);
        return out;
    }
};

// A thrower's controller: idle loops; "throw" plays a 1 s clip with its release at 0.5 s and goes
// back to idle at its end; "pulling" holds a catch clip; "victory" from anywhere.
AnimatorControllerRef ThrowerController() {
    auto c = std::make_shared<AnimatorController>();
    c->State("Idle", 2, true)
        .State("Throw", 1, false, {{0.5f, "WeaponThrow"}})
        .State("Pull", 0.4f, true, {{0.4f, "WeaponCatch"}})
        .State("Victory", 1.5f, false)
        .Trigger("throw")
        .Trigger("victory")
        .Bool("pulling")
        .OnTrigger("Idle", "Throw", "throw")
        .OnClipEnd("Throw", "Idle")
        .OnBool("Idle", "Pull", "pulling", true)
        .OnBool("Pull", "Idle", "pulling", false)
        .OnTrigger("", "Victory", "victory");
    c->defaultState = "Idle";
    return c;
}

struct AnimatorFixture : ::testing::Test {
    test::EngineWorld w;
    GameObject* go = nullptr;
    Animator* anim = nullptr;
    EventLog* log = nullptr;
    void SetUp() override {
        go = w.Create("Thrower");
        anim = go->AddComponent<Animator>([](Animator& a) { a.controller = ThrowerController(); });
        log = go->AddComponent<EventLog>();
    }
    std::string State() const { return std::string(anim->GetCurrentAnimatorStateInfo(0).name); }
};

}  // namespace

TEST_F(AnimatorFixture, TriggerLeadsToItsStateAndTheClipEventFiresAtItsTime) {
    w.Step(10);
    EXPECT_EQ(State(), "Idle");
    anim->SetTrigger("throw");
    const int64_t setAt = Time::FrameCount() + 1;  // the next frame's animation step takes it
    w.Step();
    EXPECT_EQ(State(), "Throw");
    EXPECT_FALSE(anim->IsTriggerSet("throw"));  // used up by the transition
    EXPECT_FLOAT_EQ(anim->GetCurrentClipLength(), 1);
    w.StepSeconds(0.45f);
    EXPECT_TRUE(log->got.empty());
    w.StepSeconds(0.1f);
    ASSERT_EQ(log->got.size(), 1u);
    EXPECT_EQ(log->got[0].first, "WeaponThrow");
    // 0.5 s of clip after the frame it started in: thirty frames at 60 a second.
    EXPECT_EQ(log->got[0].second - setAt, 29);
    // The clip's end leads back to idle, and the event fired once only.
    w.StepSeconds(0.6f);
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(log->got.size(), 1u);
}

TEST_F(AnimatorFixture, TriggerStaysSetUntilATransitionUsesIt) {
    anim->SetTrigger("victory");
    anim->SetTrigger("throw");  // no transition from Victory takes it
    w.Step();
    EXPECT_EQ(State(), "Victory");
    w.StepSeconds(3);
    EXPECT_EQ(State(), "Victory");
    EXPECT_TRUE(anim->IsTriggerSet("throw"));
    anim->ResetTrigger("throw");
    EXPECT_FALSE(anim->IsTriggerSet("throw"));
    // Victory from any state does not restart itself.
    anim->SetTrigger("victory");
    w.Step();
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
}

TEST_F(AnimatorFixture, BoolHoldsALoopingStateWhoseEventsFireEachLoop) {
    anim->SetBool("pulling", true);
    EXPECT_TRUE(anim->GetBool("pulling"));
    w.StepSeconds(1.0f);  // two and a half loops of 0.4 s
    EXPECT_EQ(State(), "Pull");
    EXPECT_THAT(log->Names(), ::testing::ElementsAre("WeaponCatch", "WeaponCatch"));
    anim->SetBool("pulling", false);
    w.Step();
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorFixture, DisabledAnimatorHoldsStillAndFiresNothing) {
    anim->SetTrigger("throw");
    w.Step();
    w.StepSeconds(0.3f);
    anim->SetEnabled(false);
    const float held = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    w.StepSeconds(1);
    EXPECT_TRUE(log->got.empty());
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, held);
    // Switched on again it carries on where it stood, parameters kept (a trigger set while off too).
    anim->SetTrigger("victory");
    anim->SetEnabled(true);
    w.Step();
    EXPECT_EQ(State(), "Victory");
}

TEST_F(AnimatorFixture, ReactivatedCharacterStartsAgainFromTheDefaultState) {
    anim->SetTrigger("throw");
    anim->SetBool("pulling", true);
    w.Step(5);
    go->SetActive(false);  // back to the pool
    w.Step();
    go->SetActive(true);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(anim->GetBool("pulling"));
}

TEST_F(AnimatorFixture, PoseHookSeesTheStateAndTimeIntoTheClip) {
    std::vector<std::pair<std::string, float>> poses;
    anim->poseHook = [&](Animator&, std::string_view state, float t) { poses.emplace_back(std::string(state), t); };
    w.StepSeconds(2.5f);  // idle loops at 2 s
    ASSERT_FALSE(poses.empty());
    EXPECT_EQ(poses.back().first, "Idle");
    EXPECT_NEAR(poses.back().second, 0.5f, 1e-3f);
    // Posing comes before LateUpdate reads the bones: the hook ran in this frame's animation step.
    EXPECT_EQ(poses.size(), static_cast<size_t>(Time::FrameCount()));
}

TEST_F(AnimatorFixture, UnknownNamesAreReportedOnceAndChangeNothing) {
    anim->SetTrigger("thorw");
    anim->SetTrigger("thorw");
    anim->SetBool("throw", true);  // a trigger, not a bool
    EXPECT_EQ(w.console().Count("Animator on Thrower: parameter 'thorw' does not exist"), 1);
    EXPECT_FALSE(anim->HasParameter("thorw"));
    EXPECT_TRUE(anim->HasParameter("pulling"));
    EXPECT_FALSE(anim->IsTriggerSet("throw"));
    w.Step();
    EXPECT_EQ(State(), "Idle");

    // No controller: nothing plays and the clip length reads 0.
    auto* bare = w.Create("Bare")->AddComponent<Animator>();
    w.Step();
    EXPECT_FLOAT_EQ(bare->GetCurrentClipLength(), 0);
    EXPECT_TRUE(bare->GetCurrentAnimatorStateInfo(0).name.empty());
}

TEST(AnimatorController, ValidateNamesMissingStatesAndParameters) {
    AnimatorController c;
    c.State("Idle", 1).Trigger("go").OnTrigger("Idle", "Run", "go").OnBool("Idle", "Idle", "fast", true);
    EXPECT_THAT(c.Validate(), ::testing::UnorderedElementsAre("state 'Run' does not exist", "bool 'fast' does not exist"));
}

TEST(AnimatorController, SharedControllerKeepsEachCharactersOwnState) {
    test::EngineWorld w;
    auto shared = ThrowerController();
    auto* a = w.Create("A")->AddComponent<Animator>([&](Animator& an) { an.controller = shared; });
    auto* b = w.Create("B")->AddComponent<Animator>([&](Animator& an) { an.controller = shared; });
    a->SetTrigger("throw");
    w.Step();
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Throw");
    EXPECT_EQ(b->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_EQ(w->GetSystem<AnimatorSystem>().Count(), 2);
}

namespace {
// A receiver that, on the release, swaps the animator's controller and puts the character away,
// as a pooled weapon thrower might on its last throw.
struct Disruptor : Component, AnimationEventReceiver {
    Animator* anim = nullptr;
    int calls = 0;
    void OnAnimationEvent(std::string_view) override {
        ++calls;
        anim->controller = std::make_shared<AnimatorController>();
        gameObject()->SetActive(false);
    }
};
}  // namespace

TEST_F(AnimatorFixture, ReceiverMayChangeTheAnimatorAndItsObjectDuringAnEvent) {
    auto* d = go->AddComponent<Disruptor>();
    d->anim = anim;
    auto clip = std::make_shared<AnimatorController>();
    clip->State("Burst", 0.1f, true, {{0.0f, "A"}, {0.01f, "B"}, {0.03f, "C"}});
    anim->controller = clip;
    w.Step(3);
    EXPECT_EQ(d->calls, 1);  // the object went away after the first, so the rest of that frame is dropped
    EXPECT_FALSE(go->activeSelf());
    go->SetActive(true);
    w.Step(3);  // the empty controller plays nothing
    EXPECT_EQ(d->calls, 1);
}

namespace {
// Re-arming switches the animator off and on from inside the catch event, as the thrower does.
struct Rearm : Component, AnimationEventReceiver {
    Animator* anim = nullptr;
    void OnAnimationEvent(std::string_view name) override {
        if (name != "WeaponCatch") return;
        anim->SetEnabled(false);
        anim->SetEnabled(true);
    }
};
}  // namespace

TEST_F(AnimatorFixture, SwitchedOffAndOnDuringItsOwnEventItStillAdvancesOnceAFrame) {
    go->AddComponent<Rearm>()->anim = anim;
    anim->SetBool("pulling", true);
    w.Step(60);  // a second: 0.4 s loops, each ending in the catch
    EXPECT_EQ(State(), "Pull");
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f / 0.4f, 1e-3f);
    EXPECT_EQ(log->got.size(), 2u);
}
