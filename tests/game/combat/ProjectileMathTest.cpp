#include "game/combat/ProjectileMath.h"

#include <cmath>

#include <gtest/gtest.h>

namespace isle {
namespace {

constexpr float kG = 9.81f;

TEST(ProjectileMath, LevelTargetAtFortyFiveDegrees) {
    EXPECT_NEAR(ProjectileMath::LaunchSpeed(10, 0, kG, 45 * kDeg2Rad), std::sqrt(kG * 10), 1e-4f);
}

TEST(ProjectileMath, ArcFromLaunchSpeedEndsOnTarget) {
    // (distance, target height above the launch point, angle in degrees)
    struct Case {
        float d, h, deg;
    };
    for (Case c : {Case{10, 0, 45}, {12, -3, 45}, {7, 2, 45}, {15, 1, 60}, {5, -6, 30}}) {
        SCOPED_TRACE(testing::Message() << c.d << " " << c.h << " " << c.deg);
        const float a = c.deg * kDeg2Rad;
        const float v = ProjectileMath::LaunchSpeed(c.d, -c.h, kG, a);
        ASSERT_TRUE(std::isfinite(v));
        const auto pts = ProjectileMath::ProjectileArcPoints(20, v, c.d, kG, a);
        ASSERT_EQ(pts.size(), 21u);
        EXPECT_FLOAT_EQ(pts.front().x, 0);
        EXPECT_FLOAT_EQ(pts.front().y, 0);
        EXPECT_NEAR(pts.back().x, c.d, 1e-4f);
        EXPECT_NEAR(pts.back().y, c.h, 1e-3f);
    }
}

TEST(ProjectileMath, OutOfReachAndDegenerateCounts) {
    // Far above a 45° line: no real speed.
    EXPECT_FALSE(std::isfinite(ProjectileMath::LaunchSpeed(5, -8, kG, 45 * kDeg2Rad)));
    EXPECT_TRUE(ProjectileMath::ProjectileArcPoints(-1, 10, 10, kG, 0.7f).empty());
    EXPECT_EQ(ProjectileMath::ProjectileArcPoints(0, 10, 10, kG, 0.7f).size(), 1u);
}

}  // namespace
}  // namespace isle
