/*
 * Checks that the camera closes on its target by a fixed share each physics step, stops and
 * resumes on request, can take its placed position as the offset, and turns to the target within
 * pitch limits. The targets are kinematic bodies, so gravity does not move them and the expected
 * positions and angles can be worked out beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/camera/FollowCam.h"
#include "physics/Physics.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

RigidBody* Target(test::TestWorld& w, Vec3 pos) {
    auto* go = w.Create("Ball");
    go->transform()->SetPosition(pos);
    return go->AddComponent<RigidBody>([](RigidBody& rb) { rb.SetKinematic(true); });
}

TEST(FollowCam, ClosesItsShareOfTheGapEachPhysicsStepUntilStopped) {
    test::TestWorld w;
    auto* ball = Target(w, {0, 0, 10});
    auto* cam = w.Create("Cam")->AddComponent<FollowCam>([&](FollowCam& f) {
        f.target = ball;
        f.offset = {0, 5, -5};
    });
    w.StepSeconds(1);
    // The steps really taken are counted, so the expected value does not depend on how one second
    // is split into them.
    const auto steps = static_cast<int>(w->time().physicsStepCount);
    ASSERT_GT(steps, 40);
    // Each step leaves 1 - 0.125 * 0.02 = 0.9975 of the gap. After 50 steps about 0.882 of it is
    // left, so the share is 0.118 and a gap of 5 has closed by about 0.59.
    const float share = 1 - std::pow(1 - 0.125f * 0.02f, static_cast<float>(steps));
    EXPECT_NEAR(cam->transform()->Position().y, 5 * share, 1e-4);
    EXPECT_NEAR(cam->transform()->Position().z, 5 * share, 1e-4);
    // The target at (0, 0, 10) plus the offset (0, 5, -5).
    EXPECT_EQ(cam->desiredPosition, Vec3(0, 5, 5));

    cam->StopFollow();
    const Vec3 held = cam->transform()->Position();
    w.StepSeconds(1);
    EXPECT_EQ(cam->transform()->Position(), held);
    cam->StartFollow();
    w.StepSeconds(0.1f);
    EXPECT_GT(cam->transform()->Position().z, held.z);
}

TEST(FollowCam, StartPositionBecomesTheOffsetWhenAsked) {
    test::TestWorld w;
    auto* cam = w.Create("Cam");
    cam->transform()->SetPosition({1, 2, 3});
    auto* f = cam->AddComponent<FollowCam>([&](FollowCam& c) {
        // With the target at the origin, the start position and the offset from the target are the
        // same vector.
        c.target = Target(w, {0, 0, 0});
        c.useCamPosDirect = true;
    });
    w.Step();
    EXPECT_EQ(f->startPos, Vec3(1, 2, 3));
    EXPECT_EQ(f->offset, Vec3(1, 2, 3));
}

TEST(FollowCam, LookingAtTheTargetKeepsThePitchWithinLimitsAndTheYaw) {
    struct Case {
        float elevation;  // degrees the target stands above the camera's level
        float pitch;      // expected, as 0 to 360
    };
    // Looking up 10 degrees reads as 350 and is -10 within the limits; up 60 (300) clamps to -45.
    for (auto [elevation, pitch] : {Case{10, 350}, Case{60, 315}, Case{-20, 20}, Case{-60, 45}}) {
        test::TestWorld w;
        const float yaw = 30 * kDeg2Rad;
        // The target is 10 units away on the level, turned 30 degrees, and raised by 10 *
        // tan(elevation), which is about 17.3 for 60 degrees.
        auto* ball = Target(w, {10 * std::sin(yaw), 10 * std::tan(elevation * kDeg2Rad), 10 * std::cos(yaw)});
        auto* cam = w.Create("Cam")->AddComponent<FollowCam>([&](FollowCam& f) {
            f.target = ball;
            // With no smoothing speed the camera stays at the origin, so the angles to the target
            // hold still.
            f.smoothSpeed = 0;
            f.followRotation = true;
            f.clampRotation = true;
        });
        w.StepSeconds(0.1f);
        const Vec3 e = cam->transform()->LocalEulerAngles();
        EXPECT_NEAR(e.x, pitch, 0.05f) << elevation;
        EXPECT_NEAR(e.y, 30, 0.05f) << elevation;
        // Brings the roll into the range around 0, so that 359.99 reads as -0.01 and passes.
        EXPECT_NEAR(std::fmod(e.z + 180, 360.f) - 180, 0, 0.05f) << elevation;
    }
}

}  // namespace
}  // namespace isle
