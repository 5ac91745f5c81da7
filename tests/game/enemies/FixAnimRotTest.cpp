#include <gtest/gtest.h>

#include "game/enemies/FixAnimRot.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

TEST(FixAnimRot, TurnsTheBoneAfterEachAnimationStepUntilThePlayerIsDead) {
    test::TestWorld w;
    auto* bone = w.Create("Spine");
    auto* fix = w.Create("Fix")->AddComponent<FixAnimRot>([&](FixAnimRot& f) {
        f.Bone = bone->transform();
        f.Offset = {0, 10, 0};
    });
    // Nothing animates the bone here, so each frame's turn adds up.
    w.Step(3);
    EXPECT_NEAR(bone->transform()->EulerAngles().y, 30, 1e-3);
    fix->PlayerIsDead(true);
    w.Step(3);
    EXPECT_NEAR(bone->transform()->EulerAngles().y, 30, 1e-3);
    fix->PlayerIsDead(false);  // alive again: the turn comes back
    w.Step(1);
    EXPECT_NEAR(bone->transform()->EulerAngles().y, 40, 1e-3);
    EXPECT_FALSE(w.Logged("No Bone Found"));
}

TEST(FixAnimRot, WithoutABoneLogsOnceAndDoesNothing) {
    test::TestWorld w;
    w.Create("Fix")->AddComponent<FixAnimRot>();
    w.Step(3);
    EXPECT_EQ(w.console().Count("No Bone Found"), 1);
}

}  // namespace
}  // namespace isle
