/*
 * Checks which of three camera rigs are switched on, and whether the camera controller follows the
 * player, as level events and run requests come in. Each test starts from the same small scene,
 * with only the standby rig on. Events take effect within the Trigger call and are checked at
 * once, while a run hands over to standby after a set time and needs the world to be stepped.
 */
#include <gtest/gtest.h>

#include "framework/CameraController.h"
#include "game/camera/MyCameraMgr.h"
#include "game/core/LevelSectionSpawner.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

// The world owns the objects and the plain pointers refer into it, so they are good for as long as
// this struct lives.
struct CameraScene {
    test::TestWorld w;
    Character* player;
    GameObject *follow, *standby, *gameOver;
    CameraController* controller;
    MyCameraMgr* mgr;

    CameraScene() {
        auto* pl = w.Create("Player");
        pl->tag = "Player";
        player = pl->AddComponent<Character>();
        follow = w.Create("FollowCam");
        // This position and the standby rig's below are the ones that RESETCAM is expected to
        // bring back.
        follow->transform()->SetPosition({0, 6, -10});
        controller = follow->AddComponent<CameraController>();
        follow->SetActive(false);
        standby = w.Create("StandbyCam");
        standby->transform()->SetPosition({4, 12, -14});
        gameOver = w.Create("GameOverCam");
        gameOver->SetActive(false);
        mgr = w.Create("CameraMgr")->AddComponent<MyCameraMgr>([&](MyCameraMgr& m) {
            m.followCam1 = follow;
            m.stadyCam = standby;
            m.camGameOver = gameOver;
        });
        // One step lets the manager do its start work, after which it knows the player and the
        // follow rig's start position.
        w.Step();
    }
    // The flags are for the follow, standby and game over rigs, in that order, and the text tells
    // which event a failure belongs to.
    void ExpectRigs(bool f, bool s, bool g, const char* when) {
        EXPECT_EQ(follow->activeSelf(), f) << when;
        EXPECT_EQ(standby->activeSelf(), s) << when;
        EXPECT_EQ(gameOver->activeSelf(), g) << when;
    }
};

TEST(MyCameraMgr, LevelFlowSwitchesRigsAndFollowing) {
    CameraScene s;
    EXPECT_EQ(s.mgr->plCharacter.Get(), s.player);  // found in the scene at start
    EXPECT_EQ(s.mgr->camfollowStartPos, Vec3(0, 6, -10));

    GameEvent::Trigger("SectionStart");
    s.ExpectRigs(true, false, false, "SectionStart");
    EXPECT_TRUE(s.controller->FollowsPlayer);
    EXPECT_EQ(s.controller->TargetCharacter.Get(), s.player);
    EXPECT_EQ(s.controller->LookAtTarget.Get(), s.player->transform());

    GameEvent::Trigger("GameOver", "Runner2");  // another runner's end leaves the cameras alone
    // A GameOver with no value counts as somebody else's, just as one that names another runner
    // does.
    GameEvent::Trigger("GameOver");
    s.ExpectRigs(true, false, false, "GameOver of another");
    EXPECT_TRUE(s.controller->FollowsPlayer);

    GameEvent::Trigger("GameOver", "Player");
    // The game over rig comes on beside the follow rig, which stays active but no longer follows.
    s.ExpectRigs(true, false, true, "GameOver Player");
    EXPECT_FALSE(s.controller->FollowsPlayer);

    // Both rigs are moved away first, so that the reset has something to put back.
    s.follow->transform()->SetPosition({0, 6, 30});
    s.standby->transform()->SetPosition({4, 12, 30});
    GameEvent::Trigger("RESETCAM");
    s.ExpectRigs(false, false, false, "RESETCAM");
    EXPECT_EQ(s.follow->transform()->Position(), Vec3(0, 6, -10));
    EXPECT_EQ(s.standby->transform()->Position(), Vec3(4, 12, -14));

    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("SectionCompleted");
    // Completing a section shows the same rigs as the player's game over, but the controller goes
    // on following.
    s.ExpectRigs(true, false, true, "SectionCompleted");
    EXPECT_TRUE(s.controller->FollowsPlayer);

    GameEvent::Trigger("SectionPrepare", "RESTART");
    EXPECT_TRUE(s.standby->activeSelf());
}

TEST(MyCameraMgr, RunToNextSectionFollowsThenHandsOverToStandby) {
    CameraScene s;
    s.mgr->MoveCamFollow(4);
    // Unlike SectionStart, a run leaves the standby rig on beside the follow rig.
    s.ExpectRigs(true, true, false, "run");
    EXPECT_TRUE(s.controller->FollowsPlayer);

    s.player->transform()->SetPosition({0, 0, 16});
    // The run lasts 4 seconds, so it is looked at just before its end, at 3.9, and just after it,
    // at 4.1.
    s.w.StepSeconds(3.9f);
    EXPECT_TRUE(s.follow->activeSelf());
    s.w.StepSeconds(0.2f);
    EXPECT_FALSE(s.follow->activeSelf());
    EXPECT_FALSE(s.controller->FollowsPlayer);
    const Vec3 standby = s.standby->transform()->Position();
    EXPECT_EQ(standby.x, 4);
    EXPECT_EQ(standby.y, 12);
    // Standby takes over only the depth the follow rig has reached and keeps its own x of 4 and y
    // of 12.
    EXPECT_EQ(standby.z, s.follow->transform()->Position().z);
    // The follow rig started at z -10, so a depth above 0 shows that it really went after the
    // player at 16.
    EXPECT_GT(standby.z, 0.f);
}

TEST(MyCameraMgr, RunRequestWhileFollowRigIsOnChangesNothing) {
    CameraScene s;
    GameEvent::Trigger("SectionStart");
    s.mgr->MoveCamFollow(4);
    // Five seconds is past the moment when a 4 second run would have handed over, so a run that
    // had started anyway would show.
    s.w.StepSeconds(5);
    s.ExpectRigs(true, false, false, "after the ignored run");
    EXPECT_TRUE(s.controller->FollowsPlayer);
    EXPECT_EQ(s.standby->transform()->Position(), Vec3(4, 12, -14));
}

TEST(MyCameraMgr, NoRunPastTheLastPlacedSection) {
    CameraScene s;
    auto* builder = s.w.Create("Builder")->AddComponent<LevelSectionSpawner>();
    builder->listSections = {s.w.Create("Island0"), s.w.Create("Island1")};
    // Two sections are listed, with indexes 0 and 1. A current number of 2 is past the end and the
    // run is refused; with 1 it goes ahead.
    builder->CurSectionNum = 2;
    s.mgr->MoveCamFollow(4);
    EXPECT_FALSE(s.follow->activeSelf());
    builder->CurSectionNum = 1;
    s.mgr->MoveCamFollow(4);
    EXPECT_TRUE(s.follow->activeSelf());
}

TEST(MyCameraMgr, RestartDuringARunKeepsTheNewLevelsFollowRig) {
    CameraScene s;
    s.mgr->MoveCamFollow(4);
    s.w.StepSeconds(1);
    GameEvent::Trigger("RESETCAM");
    GameEvent::Trigger("SectionPrepare", "RESTART");
    GameEvent::Trigger("SectionStart");
    // The first run was due to hand over at 4 seconds and now 5 have passed. Had its ending
    // survived the restart, it would have switched off the follow rig that the new level is using.
    s.w.StepSeconds(4);
    s.ExpectRigs(true, false, false, "after restart");
    EXPECT_TRUE(s.controller->FollowsPlayer);
}

}  // namespace
}  // namespace isle
