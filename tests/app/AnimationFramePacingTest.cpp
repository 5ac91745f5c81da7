#include "app/AnimationFramePacing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace isle {
namespace {

// Steps in ten seconds of animation frames at `hz`, each frame `jitterMs` early or late in turn.
int StepsInTenSeconds(double hz, double jitterMs) {
    AnimationFramePacing pacing;
    int steps = 0;
    const int frames = static_cast<int>(std::lround(10 * hz));
    for (int i = 0; i < frames; ++i) {
        double at = i * 1000.0 / hz + (i % 2 ? jitterMs : -jitterMs);
        if (pacing.StepNow(at)) ++steps;
    }
    return steps;
}

TEST(AnimationFramePacing, TheGameStepsSixtyTimesASecondOnEveryDisplay) {
    struct Case {
        double hz, jitterMs;
        int low, high;
    };
    for (const Case& c : {Case{60, 0, 599, 601}, Case{60, 2.5, 599, 601}, Case{90, 0, 598, 601},
                          Case{120, 0, 599, 601}, Case{120, 1, 598, 601}, Case{144, 0, 598, 601}}) {
        int steps = StepsInTenSeconds(c.hz, c.jitterMs);
        EXPECT_GE(steps, c.low) << c.hz << " Hz";
        EXPECT_LE(steps, c.high) << c.hz << " Hz";
    }
}

TEST(AnimationFramePacing, ASlowDeviceStepsEveryFrameWithoutCatchingUp) {
    // 20 frames a second: every frame steps once; the game runs slower rather than jumping.
    EXPECT_EQ(StepsInTenSeconds(20, 0), 200);
    AnimationFramePacing pacing;
    EXPECT_TRUE(pacing.StepNow(0));
    EXPECT_TRUE(pacing.StepNow(5000));  // back from a long stall: one step, not three hundred
    EXPECT_TRUE(pacing.StepNow(5016.7));
    EXPECT_TRUE(pacing.StepNow(5033.4));
}

}  // namespace
}  // namespace isle
