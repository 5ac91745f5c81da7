// Aiming as the finger moves: the cursor on the aim surface, the arc of the throw, the thrower
// turning to face the cursor, and what happens out of reach.

#include "CombatFixture.h"
#include "engine/Camera.h"
#include "engine/LineRenderer.h"
#include "engine/Screen.h"
#include "game/combat/MoveReticle.h"
#include "game/combat/MyCursor.h"
#include "game/combat/ProjectileArc.h"

namespace isle::test {
namespace {

// A layer index, not a mask: masks are built as 1 << kAimLayer, here 1 << 8 = 256.
constexpr int kAimLayer = 8;

// Each test starts with a main camera behind the origin, looking at the middle of the aim surface.
// Cursor, arc and thrower are made by the tests that need them, so a test can also place the
// target itself, without a finger.
class Aiming : public CombatFixture {
protected:
    void SetUp() override {
        auto* cam = w.Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 8, -8});
        cam->transform()->LookAt({0, 0, 8});
        cam->AddComponent<Camera>();
        // The aim surface: a wall of the aim layer standing across the level.
        auto* surface = MakeBox("AimSurface", "Untagged", {0, 0, 8}, {100, 10, 1}, true);
        surface->layer = kAimLayer;
    }
    MyCursor* MakeCursor() {
        auto* go = w.Create("Cursor");
        go->transform()->SetPosition({0, 0, 3});
        return go->AddComponent<MyCursor>([](MyCursor& c) { c.layerMask = 1 << kAimLayer; });
    }
    // Returns the arc and hands its line back through the reference. The line's points are local
    // to the arc object, which is why its first point is expected at zero. The object starts
    // hidden so that a test can see aiming switch it on.
    ProjectileArc* MakeArc(LineRenderer*& line) {
        auto* go = w.Create("Arc");
        line = go->AddComponent<LineRenderer>([](LineRenderer& l) {
            l.useWorldSpace = false;
            l.SetSharedMaterial(Material::Create("ArcLine", Color::White(), ShaderKind::Unlit));
        });
        auto* arc = go->AddComponent<ProjectileArc>([](ProjectileArc& a) { a.errorColor = Color::Red(); });
        go->SetActive(false);
        return arc;
    }
};

TEST_F(Aiming, TheCursorFollowsTheFingerAboveOrBelowItByScreenSize) {
    for (auto [screenHeight, offset] : {std::pair{2436, 5.f}, {1334, -195.f}}) {
        SCOPED_TRACE(screenHeight);
        // The height is set first because zOffset is checked right after the cursor is made,
        // before a frame runs.
        w->GetSystem<DisplaySettings>().height = screenHeight;
        MyCursor* cursor = MakeCursor();
        EXPECT_FLOAT_EQ(cursor->zOffset, offset);
        const Vec2 finger{600, 1000};
        w.Press(finger);
        w.Step(2);
        RaycastHit hit;
        // The expected point comes from the shifted finger: with offset -195 a finger at y 1000
        // aims through pixel 805, with offset 5 through 1005.
        ASSERT_TRUE(Physics::Raycast(Camera::main()->ScreenPointToRay({finger.x, finger.y + offset, 0}), hit,
                                     kMaxFloat, 1 << kAimLayer));
        const Vec3 at = cursor->transform()->Position();
        EXPECT_NEAR(at.x, hit.point.x, 1e-3f);
        EXPECT_NEAR(at.y, hit.point.y, 1e-3f);
        // Depth does not come from the hit point; the cursor stays on its own plane at newZPos.
        EXPECT_FLOAT_EQ(at.z, cursor->newZPos);
        w.Release();
        w.Step();
        EXPECT_EQ(cursor->transform()->Position(), cursor->startPos);
        // Removed at once so that the next screen height is tested with a single cursor in the
        // world.
        w.world().DestroyImmediate(cursor->gameObject());
    }
}

TEST_F(Aiming, AFingerOffTheSurfaceLeavesTheCursorWhereItWas) {
    MyCursor* cursor = MakeCursor();
    w.Press({600, 1000});
    w.Step(2);
    const Vec3 was = cursor->transform()->Position();
    w.MoveTo({600, 2300});  // above the top of the surface
    w.Step(2);
    EXPECT_EQ(cursor->transform()->Position(), was);
}

TEST_F(Aiming, TheArcEndsOnTheCursorAndTheThrowerFacesIt) {
    MakeGround();
    MyCursor* cursor = MakeCursor();
    LineRenderer* line = nullptr;
    ProjectileArc* arc = MakeArc(line);
    auto* reticle = w.Create("Reticle")->AddComponent<MoveReticle>([&](MoveReticle& r) {
        r.parentTrans = cursor->transform();
    });
    auto* p = MakePlayer([&](ThrowController& t) {
        t.targetCursor = cursor->transform();
        t.projectileArc = arc;
    });
    w.Step();
    GameEvent::Trigger("SectionStart");
    w.StepSeconds(0.5f);
    w.Press({800, 1100});
    w.Step(3);
    ASSERT_TRUE(arc->gameObject()->activeSelf());
    ASSERT_EQ(line->positionCount(), 21);
    EXPECT_EQ(line->GetPosition(0), Vec3(0, 0, 0));

    const Vec3 target = cursor->transform()->Position();
    // Read after the frames have run: the launch point is a child of the thrower and swings round
    // as it turns.
    const Vec3 launch = p->dotStartPoit->Position();
    const Vec3 planar{target.x - launch.x, 0, target.z - launch.z};
    const Vec3 end = line->GetPosition(20);
    // In the line's local space z runs along the flat direction to the target and y is the height
    // above the launch point. A target 3 across, 1 up and 4 ahead would end at z = 5, y = 1.
    EXPECT_NEAR(end.z, glm::length(planar), 1e-3f);
    EXPECT_NEAR(end.y, target.y - launch.y, 1e-2f);
    EXPECT_EQ(line->material()->color, Color::White());
    // The thrower turned to the cursor; the reticle marks the ground under it.
    EXPECT_NEAR(glm::dot(p->transform()->Forward(), glm::normalize(planar)), 1, 1e-3f);
    EXPECT_NEAR(reticle->transform()->Position().x, target.x, 1e-4f);
    EXPECT_FLOAT_EQ(reticle->transform()->Position().y, 0.1f);

    w.Release();
    w.Step();
    EXPECT_FALSE(arc->gameObject()->activeSelf());
}

TEST_F(Aiming, OutOfReachKeepsTheLastSpeedAndShowsTheErrorColour) {
    LineRenderer* line = nullptr;
    ProjectileArc* arc = MakeArc(line);
    auto* cursor = w.Create("Aim");
    auto* p = MakePlayer([&](ThrowController& t) {
        t.targetCursor = cursor->transform();
        t.projectileArc = arc;
    });
    w.Step();
    GameEvent::Trigger("SectionStart");
    w.StepSeconds(0.5f);
    const Vec3 launch = p->dotStartPoit->Position();

    cursor->transform()->SetPosition(launch + Vec3{2, 0, 8});
    w.Press({540, 900});
    w.Step(2);
    WeaponScript* held = Held(p);
    ASSERT_TRUE(held);
    const float reachable = held->currentSpeed;
    const Quat facing = p->transform()->Rotation();
    EXPECT_GT(reachable, 0);
    EXPECT_TRUE(arc->lastValid());

    // Steeper than the throw angle: no speed reaches it.
    cursor->transform()->SetPosition(launch + Vec3{-1, 9, 4});
    // The target is 9 up but about 4.1 across from the first launch point, a slope of roughly 65
    // degrees.
    w.Step();
    EXPECT_FLOAT_EQ(held->currentSpeed, reachable);
    EXPECT_FALSE(arc->lastValid());
    EXPECT_EQ(line->material()->color, Color::Red());

    // Straight overhead: nothing to face, the thrower keeps its turn.
    const Quat turned = p->transform()->Rotation();
    // The launch point is read again because the thrower has turned since launch was stored; the
    // old value would leave the target slightly to one side.
    cursor->transform()->SetPosition(p->dotStartPoit->Position() + Vec3{0, 5, 0});
    w.Step();
    EXPECT_FLOAT_EQ(held->currentSpeed, reachable);
    EXPECT_LT(math::Angle(p->transform()->Rotation(), turned), 1e-3f);
    EXPECT_GT(math::Angle(turned, facing), 1) << "the out-of-reach aim still turned the thrower";
    // A NaN or infinite coordinate makes the sum non-finite, so one check per point covers x, y
    // and z.
    for (const Vec3& v : line->Positions()) EXPECT_TRUE(std::isfinite(v.x + v.y + v.z));

    cursor->transform()->SetPosition(launch + Vec3{0, 0, 6});
    w.Step();
    EXPECT_TRUE(arc->lastValid());
    EXPECT_EQ(line->material()->color, Color::White());
}

}  // namespace
}  // namespace isle::test
