// Dragging a rigid-body character over the ground inside the track's rectangle.

#include <gtest/gtest.h>

#include "game/runner/CharacterTouchMove.h"
#include "physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

// A camera looking down on the ground and one draggable body. The world owns the objects behind
// the raw pointers, so they are valid only as long as the scene lives.
struct DragScene {
    test::TestWorld w;
    Camera* cam;
    RigidBody* body;
    CharacterTouchMove* drag;

    explicit DragScene(Vec3 start, bool smooth = false, Vec3 lookAt = {0, 0, -5}) {
        auto* camGo = w.Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->SetPosition({0, 12, -12});
        camGo->transform()->LookAt(lookAt);
        cam = camGo->AddComponent<Camera>();
        auto* go = w.Create("Character");
        go->transform()->SetPosition(start);
        // Without gravity nothing but the drag moves the body, so its height can be compared
        // exactly.
        body = go->AddComponent<RigidBody>([](RigidBody& rb) { rb.SetUseGravity(false); });
        go->AddComponent<SphereCollider>();
        drag = go->AddComponent<CharacterTouchMove>([&](CharacterTouchMove& d) {
            d.rgb = body;
            d.SmoothMove = smooth;
            d.SmoothSpeed = 3;
        });
        w.Step();
    }
    // Where a screen point meets the plane y = 0. This is only meaningful for rays that do hit the
    // ground.
    Vec3 Ground(Vec2 screen) const {
        Ray r = cam->ScreenPointToRay({screen.x, screen.y, 0});
        float enter = 0;
        Plane{Vector3::up, Vector3::zero}.Raycast(r, enter);
        return r.GetPoint(enter);
    }
};

TEST(CharacterTouchMove, TheCharacterFollowsTheFingersOffsetAndStaysWhenReleased) {
    DragScene s({0, 0.5f, -5});
    const Vec2 from{540, 1170}, to{700, 1300};
    s.w.Press(from);
    s.w.Step();
    s.w.MoveTo(to);
    s.w.Step(3);
    // The body moves by the ground distance between the two touch points; it does not jump to the
    // finger.
    const Vec3 expected = Vec3{0, 0.5f, -5} + (s.Ground(to) - s.Ground(from));
    EXPECT_NEAR(s.body->Position().x, expected.x, 1e-3f);
    EXPECT_NEAR(s.body->Position().z, expected.z, 1e-3f);
    EXPECT_NEAR(s.body->Position().y, 0.5f, 1e-3f);
    EXPECT_TRUE(s.drag->isDragging);

    s.w.Release();
    s.w.Step();
    EXPECT_FALSE(s.drag->isDragging);
    s.w.MoveTo({100, 100});
    s.w.Step(3);
    EXPECT_NEAR(s.body->Position().x, expected.x, 1e-3f);
}

// The edges at x = 4.6 and z = -9.7 still count as inside, so the last case is left alone. Beyond
// them the body is put 0.01 within: 6 becomes 4.59 and -12 becomes -9.69. On the far side z = 0
// goes to -1.2.
TEST(CharacterTouchMove, WhileDraggingABodyOutsideTheRectangleIsPulledJustInside) {
    struct Case {
        Vec3 start, expected;
    };
    for (auto [start, expected] : {Case{{6, 0, -5}, {4.59f, 0, -5}}, Case{{-5, 0, -5}, {-4.59f, 0, -5}},
                                   Case{{0, 0, 0}, {0, 0, -1.2f}}, Case{{0, 0, -12}, {0, 0, -9.69f}},
                                   Case{{4.6f, 0, -9.7f}, {4.6f, 0, -9.7f}}}) {
        DragScene s(start);
        s.w.Step(3);
        EXPECT_NEAR(s.body->Position().x, start.x, 1e-4f);  // nothing happens without a drag
        // A press without any movement is enough to apply the bounds.
        s.w.Press({540, 1170});
        s.w.Step(2);
        EXPECT_NEAR(s.body->Position().x, expected.x, 1e-4f);
        EXPECT_NEAR(s.body->Position().z, expected.z, 1e-4f);
    }
}

TEST(CharacterTouchMove, SmoothMoveStepsTowardsTheDraggedPoint) {
    DragScene s({0, 0, -5}, true);
    s.w.Press({540, 1170});
    s.w.Step();
    s.w.MoveTo({1000, 1170});
    s.w.Step();
    const float x1 = s.body->Position().x;
    s.w.Step(10);
    const float x2 = s.body->Position().x;
    EXPECT_GT(std::abs(x2 - x1), 0.3f);
    // At speed 3, ten frames of 1/60 s allow at most 0.5. The lower bound of 0.3 shows that the
    // body is still on its way.
    EXPECT_LE(std::abs(x2 - x1), 3.f * 10.f / 60.f + 1e-3f);
}

TEST(CharacterTouchMove, ADragWhoseRayMissesTheGroundMovesNothingButKeepsTheBounds) {
    // The camera at height 12 looks up towards 100, so its rays never meet the ground. The body
    // starts at x = 7, outside the bounds, to show that they work without a ground point.
    DragScene s({7, 0, -5}, false, {0, 100, -11});  // looking up into the sky
    s.w.Press({540, 200});
    s.w.Step();
    s.w.MoveTo({900, 300});
    s.w.Step(2);
    EXPECT_EQ(s.drag->move, Vec3(0, 0, 0));
    EXPECT_NEAR(s.body->Position().x, 4.59f, 1e-4f);
    EXPECT_NEAR(s.body->Position().z, -5.f, 1e-4f);
}

}  // namespace
}  // namespace isle
