/*
 * Checks how a camera maps between world and screen, which camera counts as the main one, how the
 * screen size is changed and in what order cameras draw. Each test builds its own world, and the
 * static calls on Camera and Screen answer for that world without being handed it. Expected pixels
 * are written for the default screen of 1080 x 2340, with the origin at the bottom left. Changing
 * that default means recomputing the literals here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/RenderScene.h"
#include "engine/Screen.h"
#include "support/EngineWorld.h"

using namespace isle;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Tag and pose are set before the camera component is added, so it never exists without them. The
// default tag makes it a candidate for Camera::main(), so tests that need an ordinary camera pass
// "Untagged".
Camera* MakeCamera(test::EngineWorld& w, Vec3 pos, Vec3 euler, const char* tag = "MainCamera") {
    auto* go = w.Create("Camera");
    go->tag = tag;
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<Camera>();
}

}  // namespace

TEST(Camera, ScreenPointsAndRaysInvertEachOther) {
    struct Case {
        Vec3 pos, euler;
        Rect viewport;
        bool ortho;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, false},
        {{3, 12, -8}, {35, 20, 0}, {0, 0, 1, 1}, false},
        {{-2, 5, 4}, {10, 200, 5}, {0.5f, 0, 0.5f, 0.5f}, false},
        {{0, 10, 0}, {90, 0, 0}, {0, 0, 1, 1}, true},
    };
    for (const Case& c : cases) {
        test::EngineWorld w;
        Camera* cam = MakeCamera(w, c.pos, c.euler);
        cam->rect = c.viewport;
        cam->orthographic = c.ortho;
        const Rect px = cam->pixelRect();
        for (Vec2 f : {Vec2{0.5f, 0.5f}, Vec2{0.1f, 0.9f}, Vec2{0.97f, 0.03f}}) {
            // Fractions are taken inside the camera's own viewport, not the whole screen. For the
            // viewport {0.5, 0, 0.5, 0.5} the pixel rectangle is (540, 0, 540 x 1170), so the
            // fraction (0.1, 0.9) gives the pixel (594, 1053).
            Vec3 screen{px.x + f.x * px.width, px.y + f.y * px.height, 0};
            Ray ray = cam->ScreenPointToRay(screen);
            // Unit length is what makes d below a distance in world units.
            EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-4f);
            for (float d : {1.f, 25.f, 300.f}) {
                Vec3 world = ray.GetPoint(d);
                Vec3 back = cam->WorldToScreenPoint(world);
                EXPECT_NEAR(back.x, screen.x, 0.05f) << "distance " << d;
                EXPECT_NEAR(back.y, screen.y, 0.05f) << "distance " << d;
                // And the depth walks back to the same world point.
                ExpectNear(cam->ScreenToWorldPoint(back), world, 0.01f * std::max(1.f, d));
            }
        }
    }
}

TEST(Camera, CentreOfTheScreenLooksAlongForwardAndDepthIsDistanceInFront) {
    test::EngineWorld w;
    Camera* cam = MakeCamera(w, {0, 2, -10}, {0, 0, 0});
    Ray r = cam->ScreenPointToRay({Screen::Width() / 2.f, Screen::Height() / 2.f, 0});
    ExpectNear(r.direction, {0, 0, 1}, 1e-4f);
    // Rays start on the near plane, not at the camera's position.
    EXPECT_NEAR(r.origin.z, -10 + cam->nearClipPlane, 1e-3f);

    Vec3 p = cam->WorldToScreenPoint({0, 2, 5});
    EXPECT_NEAR(p.x, 540, 0.01f);
    EXPECT_NEAR(p.y, 1170, 0.01f);
    // Depth counts from the camera itself, not the near plane: 5 - (-10) = 15.
    EXPECT_NEAR(p.z, 15, 1e-4f);
    // Above the camera's axis reads higher on the screen; behind it the depth goes negative.
    EXPECT_GT(cam->WorldToScreenPoint({0, 4, 5}).y, 1170);
    EXPECT_GT(cam->WorldToScreenPoint({2, 2, 5}).x, 540);
    EXPECT_LT(cam->WorldToScreenPoint({0, 2, -20}).z, 0);
    // The vertical field of view reaches the top edge of the screen at half the angle.
    float top = 15 * std::tan(30 * kDeg2Rad);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 2 + top, 5}).y, 2340, 0.5f);
}

TEST(Camera, MainIsTheTaggedEnabledCameraElseTheFirstEnabled) {
    test::EngineWorld w;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera(w, {}, {}, "Untagged");
    EXPECT_EQ(Camera::main(), other);
    Camera* tagged = MakeCamera(w, {}, {});
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other);
    // Switching off the whole object takes its camera out just as disabling the component does.
    other->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->SetEnabled(true);
    EXPECT_EQ(Camera::main(), tagged);
}

TEST(Camera, ResolutionRequestsChangeTheScreenAndAreKeptForTheWindow) {
    test::EngineWorld w;
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 2340);
    Screen::SetResolution(540, 1170, FullScreenMode::FullScreenWindow);
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 1170);
    Screen::SetResolution(0, 100, FullScreenMode::Windowed);  // refused, size kept
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_TRUE(w.Logged("Screen.SetResolution: ignored a size of 0 x 100"));
    auto& d = w->GetSystem<DisplaySettings>();
    auto req = d.TakeResolutionRequest();
    ASSERT_TRUE(req);
    // The refused 0 x 100 did not replace the pending request, and taking the request clears it.
    EXPECT_EQ(req->width, 540);
    EXPECT_FALSE(d.TakeResolutionRequest());

    // A fresh world starts from the defaults again.
    test::EngineWorld fresh;
    // The first world is still alive at 540 wide, so creating a new one is enough to read the
    // default.
    EXPECT_EQ(Screen::Width(), 1080);
}

TEST(Camera, DrawingOrderIsByDepthWithTiesInEnablingOrder) {
    test::EngineWorld w;
    auto* a = MakeCamera(w, {}, {}, "Untagged");
    auto* b = MakeCamera(w, {}, {}, "Untagged");
    auto* c = MakeCamera(w, {}, {}, "Untagged");
    a->depth = 1;
    b->depth = -1;
    c->depth = 1;
    std::vector<Camera*> order;
    w->GetSystem<RenderScene>().CamerasByDepth(order);
    EXPECT_THAT(order, ::testing::ElementsAre(b, a, c));
    // A viewport hanging off the screen is clipped to it.
    a->rect = {0.75f, -0.5f, 0.5f, 1};
    // Unclipped, x runs from 810 to 1350 and y from -1170 to 1170. Cutting at 1080 and 0 leaves
    // 270 x 1170.
    EXPECT_EQ(a->pixelRect(), Rect(810, 0, 270, 1170));
}
