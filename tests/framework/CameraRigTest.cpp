/*
 * Places several camera rigs in a world and checks which one the main camera copies its position
 * and field of view from. Activating or deactivating a rig's object changes the choice, and the
 * camera catches up only when the world is stepped, so the tests switch, step and then read. The
 * last test adds a follow controller and a drawing system to check the order of work inside one
 * frame.
 */
#include <gtest/gtest.h>

#include "framework/CameraController.h"
#include "framework/CameraRig.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

struct RigScene {
    test::TestWorld w;
    GameObject* camera;

    Camera* lens;

    RigScene() {
        camera = w.Create("Main Camera");
        camera->tag = "MainCamera";
        lens = camera->AddComponent<Camera>();
    }
    CameraRig* Rig(const char* name, int priority, Vec3 pos, float blend = 0.5f) {
        auto* go = w.Create(name);
        go->transform()->SetPosition(pos);
        return go->AddComponent<CameraRig>([&](CameraRig& r) {
            r.Priority = priority;
            r.BlendTime = blend;
        });
    }
    Vec3 CamPos() const { return camera->transform()->Position(); }
};

TEST(CameraRig, HighestPriorityActiveRigDrivesTheCameraAndBlendsOnHandOver) {
    RigScene s;
    auto* low = s.Rig("Standby", 10, {0, 10, 0});
    auto* high = s.Rig("GameOver", 20, {0, 20, 0});
    low->FieldOfView = 40;
    s.w.Step();
    EXPECT_EQ(s.w->GetSystem<CameraRigs>().Live(), high);
    EXPECT_EQ(s.CamPos(), Vec3(0, 20, 0));  // the scene's first rig cuts in
    EXPECT_EQ(s.lens->fieldOfView, 60);      // a rig without a lens of its own leaves the camera's

    high->gameObject()->SetActive(false);
    // Two frames are well short of the 0.5 second blend, so position and field of view must lie
    // strictly between the two rigs' values.
    s.w.Step(2);
    EXPECT_EQ(s.w->GetSystem<CameraRigs>().Live(), low);
    EXPECT_GT(s.CamPos().y, 10.f);
    EXPECT_LT(s.CamPos().y, 20.f);
    EXPECT_GT(s.lens->fieldOfView, 40.f);
    // Together with the two frames already run this exceeds the blend time. The exact comparisons
    // require the blend to end on the rig's values, not merely come near them.
    s.w.StepSeconds(0.5f);
    EXPECT_EQ(s.CamPos(), Vec3(0, 10, 0));
    EXPECT_EQ(s.lens->fieldOfView, 40);

    // The rig keeps driving the camera as it moves.
    low->transform()->SetPosition({3, 10, 0});
    s.w.Step();
    EXPECT_EQ(s.CamPos(), Vec3(3, 10, 0));
}

TEST(CameraRig, AmongEqualPrioritiesTheLastActivatedWinsAndNoRigLeavesTheCamera) {
    RigScene s;
    // A blend time of zero turns each hand-over into a cut, so one step is enough to compare
    // positions exactly.
    auto* a = s.Rig("A", 10, {1, 0, 0}, 0);
    auto* b = s.Rig("B", 10, {2, 0, 0}, 0);
    s.w.Step();
    EXPECT_EQ(s.CamPos(), Vec3(2, 0, 0));
    // Going off and on again counts as a new activation and moves A ahead of B, although B was
    // created later.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    s.w.Step();
    EXPECT_EQ(s.CamPos(), Vec3(1, 0, 0));

    a->gameObject()->SetActive(false);
    b->gameObject()->SetActive(false);
    s.w.Step();
    EXPECT_EQ(s.w->GetSystem<CameraRigs>().Live(), nullptr);
    // With no live rig the camera stays where A last put it instead of returning to its own
    // starting place.
    EXPECT_EQ(s.CamPos(), Vec3(1, 0, 0));
}

// Stands in for the renderer: a system made before any rig, reading the camera when it draws.
struct DrawProbe : WorldSystem {
    using WorldSystem::WorldSystem;
    Vec3 seen{0, 0, 0};
    void OnDraw() override {
        if (Camera* c = Camera::main()) seen = c->transform()->Position();
    }
};

TEST(CameraRig, DrawingSeesTheFollowRigWhereItMovedThisFrame) {
    RigScene s;
    // Asking for the probe before the first rig is made puts it in the world first, so its view of
    // the camera cannot be current merely because it was created last.
    auto& probe = s.w->GetSystem<DrawProbe>();
    auto* player = s.w.Create("Player")->AddComponent<Character>();
    auto* rig = s.Rig("Follow", 10, {0, 6, -10});
    auto* follow = rig->gameObject()->AddComponent<CameraController>();
    s.w.Step();
    CameraFollowEvent::Trigger(CameraFollowEventTypes::SetTargetCharacter, player);
    CameraFollowEvent::Trigger(CameraFollowEventTypes::StartFollowing);
    // The long jump keeps the smoothed rig moving through all five frames. A camera copied before
    // the controller moved would lag one frame behind and fail the exact comparison.
    player->transform()->SetPosition({0, 0, 30});
    for (int i = 0; i < 5; ++i) {
        s.w.Step();
        EXPECT_EQ(probe.seen, follow->transform()->Position()) << i;
    }
}

}  // namespace
}  // namespace isle
