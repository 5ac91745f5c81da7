/*
 * Moves a player about and checks where a follow camera settles, with the camera controlled only
 * through globally raised follow events. The scene puts the rig at (0, 6, -10) from a player at
 * the origin, and that placement becomes the offset the camera keeps. A test therefore has to
 * start following before it moves the player, then step the world to let the smoothing run.
 */
#include <gtest/gtest.h>

#include "framework/CameraController.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

struct FollowScene {
    test::TestWorld w;
    Character* player;
    CameraController* cam;

    FollowScene() {
        player = w.Create("Player")->AddComponent<Character>();
        auto* rig = w.Create("FollowRig");
        rig->transform()->SetPosition({0, 6, -10});
        cam = rig->AddComponent<CameraController>();
        w.Step();
    }
    Vec3 CamPos() const { return cam->transform()->Position(); }
    void Follow() {
        CameraFollowEvent::Trigger(CameraFollowEventTypes::SetTargetCharacter, player);
        CameraFollowEvent::Trigger(CameraFollowEventTypes::SetLookAtTarget, player);
        CameraFollowEvent::Trigger(CameraFollowEventTypes::StartFollowing);
    }
};

TEST(CameraController, FollowsSmoothlyKeepingThePlacedDistanceUntilToldToStop) {
    FollowScene s;
    s.Follow();
    s.player->transform()->SetPosition({0, 0, 20});
    s.w.Step();
    // Smooth: one frame closes only part of the gap.
    EXPECT_GT(s.CamPos().z, -10.f);
    EXPECT_LT(s.CamPos().z, 0.f);

    // Three seconds let the smoothing die out. The player is at z = 20 and the kept offset is -10,
    // so the rig rests at z = 10.
    s.w.StepSeconds(3);
    EXPECT_NEAR(s.CamPos().x, 0, 1e-3);
    EXPECT_NEAR(s.CamPos().y, 6, 1e-2);
    EXPECT_NEAR(s.CamPos().z, 10, 1e-2);
    const Vec3 toPlayer = glm::normalize(s.player->transform()->Position() - s.CamPos());
    // A dot product above 0.999 means the view is within about 2.6 degrees of the player.
    EXPECT_GT(glm::dot(s.cam->transform()->Forward(), toPlayer), 0.999f);

    CameraFollowEvent::Trigger(CameraFollowEventTypes::StopFollowing);
    s.player->transform()->SetPosition({0, 0, 50});
    s.w.StepSeconds(1);
    EXPECT_NEAR(s.CamPos().z, 10, 1e-2);
}

TEST(CameraController, SwitchedOffRigIgnoresNotifications) {
    FollowScene s;
    s.cam->gameObject()->SetActive(false);
    // Raised while the rig is inactive, these events are lost to it: switching it back on does not
    // replay them.
    s.Follow();
    s.cam->gameObject()->SetActive(true);
    s.player->transform()->SetPosition({0, 0, 20});
    s.w.StepSeconds(1);
    EXPECT_FALSE(s.cam->FollowsPlayer);
    EXPECT_EQ(s.CamPos(), Vec3(0, 6, -10));
}

TEST(CameraController, FollowsTheCharactersCameraTargetWhenSet) {
    FollowScene s;
    auto* head = s.w.Create("Head", s.player->transform());
    head->transform()->SetLocalPosition({0, 2, 0});
    s.player->CameraTarget = head->transform();
    s.Follow();  // offset taken against the head: (0, 4, -10)
    // The head ends at (5, 2, 0), so the rig settles at y = 2 + 4 = 6. Taking the offset from the
    // head but following the player's root would give 4, and the reverse 8.
    s.player->transform()->SetPosition({5, 0, 0});
    s.w.StepSeconds(3);
    EXPECT_NEAR(s.CamPos().x, 5, 1e-2);
    EXPECT_NEAR(s.CamPos().y, 6, 1e-2);
}

}  // namespace
}  // namespace isle
