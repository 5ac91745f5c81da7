/*
 * Solves a launch for a target and then flies it: the speed or velocity that comes back is put
 * through the flight under the same gravity, which has to end on the target. One test flies it
 * through the arc's points, another by working out the landing by hand. Targets that no speed
 * reaches must give a non-finite speed or an empty result.
 */
#include "game/combat/ProjectileMath.h"

#include <cmath>

#include <gtest/gtest.h>

namespace isle {
namespace {

constexpr float kG = 9.81f;

TEST(ProjectileMath, LevelTargetAtFortyFiveDegrees) {
    // Level range is v² sin(2a) / g and sin 90° is 1, so v is sqrt(g * d), about 9.90 here.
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
        // LaunchSpeed takes the drop to the target while the arc's y counts upwards: a target 3
        // below goes in as +3 and comes out as y = -3.
        const float v = ProjectileMath::LaunchSpeed(c.d, -c.h, kG, a);
        ASSERT_TRUE(std::isfinite(v));
        const auto pts = ProjectileMath::ProjectileArcPoints(20, v, c.d, kG, a);
        // 20 counts the segments, so with both ends there are 21 points.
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

// A batted body: launched at a fixed elevation, it comes down on the destination wherever that lies.
TEST(ProjectileMath, LaunchVelocityComesDownOnTheDestination) {
    struct Case {
        const char* name;
        Vec3 from, to;
        float angle;
    };
    const Case cases[] = {
        {"level", {0, 1, 0}, {0, 1, 20}, 30},
        {"below", {2, 3, 1}, {10, -2, 18}, 30},
        {"above", {0, 0, 0}, {-15, 4, 15}, 30},
        {"far below, steep", {0, 40, 0}, {5, 0, 0}, 60},
    };
    for (const Case& c : cases) {
        // This angle is in degrees, unlike the radians LaunchSpeed takes.
        auto vel = ProjectileMath::LaunchVelocity(c.from, c.to, c.angle, kG);
        ASSERT_TRUE(vel) << c.name;
        const float horizontal = std::sqrt(vel->x * vel->x + vel->z * vel->z);
        EXPECT_NEAR(std::atan2(vel->y, horizontal) / kDeg2Rad, c.angle, 1e-3f) << c.name;
        const Vec3 ahead = c.to - c.from;
        // Horizontal speed stays constant, so it gives the flight time: in the level case 20 /
        // 13.03 is about 1.53 s.
        const float t = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z) / horizontal;
        const Vec3 landed = c.from + *vel * t + Vec3(0, -0.5f * kG * t * t, 0);
        EXPECT_NEAR(landed.x, c.to.x, 1e-3f) << c.name;
        EXPECT_NEAR(landed.y, c.to.y, 1e-3f) << c.name;
        EXPECT_NEAR(landed.z, c.to.z, 1e-3f) << c.name;
    }
}

TEST(ProjectileMath, NoLaunchVelocityWhereNoSpeedReaches) {
    struct Case {
        const char* name;
        Vec3 to;
        float angle;
    };
    // At 10 ahead the 30° line is only 5.77 up, under the target's 10. The next two have no
    // horizontal distance to cover, and a flat launch drops below a level target at any speed.
    const Case cases[] = {
        {"above the launch line", {0, 10, 10}, 30},
        {"straight above", {0, 5, 0}, 30},
        {"the launch point", {0, 0, 0}, 30},
        {"flat angle", {0, 0, 10}, 0},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ProjectileMath::LaunchVelocity({0, 0, 0}, c.to, c.angle, kG)) << c.name;
}

}  // namespace
}  // namespace isle
