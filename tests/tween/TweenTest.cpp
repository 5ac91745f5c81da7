/*
 * Checks tweens by stepping a world at 60 frames a second and reading the target's values between
 * steps. Each test makes its own world, starts tweens on an object in it, then looks part-way and
 * after the end. Most end values are compared exactly, because a finished tween must land on its
 * target and not merely near it.
 */
#include <gtest/gtest.h>

#include "engine/CanvasGroup.h"
#include "engine/TextLabel.h"
#include "support/EngineWorld.h"
#include "tween/Tween.h"

namespace isle {
namespace {

TEST(Tweens, MoveReachesItsTargetAfterDelayAndDurationThenCompletes) {
    test::EngineWorld w;
    auto* go = w.Create("Card");
    int done = 0;
    Tweens::LocalMove(go->transform(), {10, 0, 0}, 0.5f).SetDelay(0.25f).OnComplete([&] { ++done; });
    w.StepSeconds(0.25f);
    // The 15 frames so far are all delay, so the card has not moved yet.
    EXPECT_EQ(go->transform()->LocalPosition().x, 0.f);
    w.StepSeconds(0.25f);
    // Half of the 0.5 seconds has run: out-quad gives 1 - 0.5 * 0.5 = 0.75, so x is near 7.5.
    float mid = go->transform()->LocalPosition().x;
    EXPECT_GT(mid, 5.f);  // out-quad, the default, is past half-way at half time
    EXPECT_LT(mid, 10.f);
    w.StepSeconds(0.25f);
    EXPECT_EQ(go->transform()->LocalPosition(), Vec3(10, 0, 0));
    EXPECT_EQ(done, 1);
}

TEST(Tweens, ATweenWhoseTargetIsGoneEndsQuietly) {
    test::EngineWorld w;
    auto* go = w.Create("Coin");
    int done = 0;
    Tween t = Tweens::Scale(go->transform(), {2, 2, 2}, 1).OnComplete([&] { ++done; });
    w.Step(5);
    w->Destroy(go);
    w.StepSeconds(2);
    // The target went after 5 of the tween's 60 frames, so the completion call must not come, even
    // long after its due time.
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tweens, KillingATargetsTweensCanJumpToTheEnd) {
    test::EngineWorld w;
    auto* go = w.Create("Label");
    int done = 0;
    Tweens::LocalMove(go->transform(), {0, 5, 0}, 1).OnComplete([&] { ++done; });
    Tweens::Scale(go->transform(), {3, 3, 3}, 1);
    w.Step(3);
    // Asked to complete, Kill counts both tweens, puts each at its end value and runs the
    // completion call.
    EXPECT_EQ(Tweens::Kill(go->transform(), true), 2);
    EXPECT_EQ(go->transform()->LocalPosition(), Vec3(0, 5, 0));
    EXPECT_EQ(done, 1);
    Tweens::Scale(go->transform(), {1, 1, 1}, 1);
    // Without the flag the tween stops where it is. No frame has passed since it began, so the
    // scale stays at 3.
    Tweens::Kill(go->transform());
    w.StepSeconds(2);
    EXPECT_EQ(go->transform()->LocalScale(), Vec3(3, 3, 3));
}

TEST(Tweens, PunchesAndShakesComeBackToWhereTheyStarted) {
    test::EngineWorld w;
    auto* go = w.Create("Gauge");
    Tweens::PunchScale(go->transform(), {0.2f, 0.2f, 0.2f}, 0.1f, 0, 0);
    // The punch lasts 0.1 seconds, 6 frames: frame 3 is inside it and frame 8 is past its end.
    w.Step(3);
    EXPECT_GT(go->transform()->LocalScale().x, 1.f);
    w.Step(5);
    EXPECT_EQ(go->transform()->LocalScale(), Vec3(1, 1, 1));
    Tweens::ShakeScale(go->transform(), 0.5f, 1, 10, 90, true);
    w.Step(10);
    EXPECT_NE(go->transform()->LocalScale(), Vec3(1, 1, 1));
    w.StepSeconds(0.5f);
    EXPECT_EQ(go->transform()->LocalScale(), Vec3(1, 1, 1));
}

TEST(Tweens, RealTimeTweensAndDelayedCallsIgnoreTheTimeScaleWhenAsked) {
    test::EngineWorld w;
    Time::SetTimeScale(0);
    int scaled = 0, real = 0;
    Tweens::DelayedCall(0.5f, [&] { ++scaled; });
    Tweens::DelayedCall(0.5f, [&] { ++real; }, true);
    w.StepSeconds(1);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    // The scaled call has counted nothing during the stopped second, so it still needs its whole
    // 0.5 seconds from here.
    Time::SetTimeScale(1);
    w.StepSeconds(0.6f);
    EXPECT_EQ(scaled, 1);
}

TEST(Tweens, TextScramblesDigitsUntilItLandsOnTheNewText) {
    test::EngineWorld w;
    auto* label = w.Create("Score")->AddComponent<TextLabel>();
    label->text = "0";
    Tweens::Text(label, "1234", 0.5f, false, true);
    w.StepSeconds(0.25f);
    ASSERT_EQ(label->text.size(), 4u);
    // At half time two of the four characters have settled; the other two may be any digits.
    EXPECT_EQ(label->text.substr(0, 2), "12");
    for (char c : label->text) EXPECT_TRUE(c >= '0' && c <= '9');
    EXPECT_FALSE(label->richText);
    w.StepSeconds(0.3f);
    EXPECT_EQ(label->text, "1234");
}

TEST(Tweens, FadesAndEasesEndExactly) {
    test::EngineWorld w;
    auto* group = w.Create("Panel")->AddComponent<CanvasGroup>();
    group->alpha = 0;
    Tweens::Fade(group, 1, 0.3f).SetEase(Ease::OutBounce);
    w.StepSeconds(0.3f);
    EXPECT_EQ(group->alpha, 1.f);
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutCubic, Ease::OutSine, Ease::InBack,
                   Ease::OutBack, Ease::OutElastic, Ease::InBounce, Ease::InOutBounce}) {
        EXPECT_EQ(Evaluate(e, 0), 0.f);
        EXPECT_EQ(Evaluate(e, 1), 1.f);
    }
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f);  // backs up before it goes
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f);  // overshoots before it settles
}

}  // namespace
}  // namespace isle
