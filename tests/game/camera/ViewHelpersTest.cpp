// The view helpers: the free sky camera's glide and zoom, labels that face the camera while seen, and
// an object shown only from afar.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "game/camera/LookAtCam.h"
#include "game/camera/ShowObjectOnDistance.h"
#include "game/camera/SkyCamera.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

TEST(SkyCamera, GlidesAtItsSpeedEvenOnADiagonalCoastsToAStopAndZoomsWithinItsLimits) {
    test::TestWorld w;
    auto* sky = w.Create("Sky")->AddComponent<SkyCamera>();
    w.Step();
    EXPECT_FLOAT_EQ(sky->distance(), 30.f);

    struct Held {
        std::vector<Key> keys;
        Vec3 direction;
    };
    for (const Held& h : {Held{{Key::Right}, {1, 0, 0}}, Held{{Key::Up, Key::Right}, {0.7071f, 0, 0.7071f}}}) {
        for (Key k : h.keys) w.Key(k, true);
        w.StepSeconds(1);  // 10 / 50: full speed after a fifth of a second
        EXPECT_NEAR(glm::length(sky->currentVelocity()), 10.f, 1e-3f);
        EXPECT_NEAR(sky->currentVelocity().x / 10.f, h.direction.x, 1e-3f);
        EXPECT_NEAR(sky->currentVelocity().z / 10.f, h.direction.z, 1e-3f);
        for (Key k : h.keys) w.Key(k, false);
        // Let go: 10 / 70 of a second to stop, then it rests.
        w.StepSeconds(0.1f);
        EXPECT_GT(glm::length(sky->currentVelocity()), 0.f);
        w.StepSeconds(0.1f);
        EXPECT_EQ(sky->currentVelocity(), Vec3(0, 0, 0));
    }
    // The camera stands back from its focus along its 45-degree view.
    Transform* t = sky->transform();
    EXPECT_NEAR(glm::distance(t->Position(), sky->focus()), sky->distance(), 1e-3f);
    EXPECT_NEAR(t->Forward().y, -std::sqrt(0.5f), 1e-3f);

    for (auto [notches, expected] : {std::pair{5.f, 25.f}, {100.f, 10.f}, {-200.f, 50.f}}) {
        w->input().QueueWheel(notches);
        w.Step();
        EXPECT_FLOAT_EQ(sky->distance(), expected) << notches << " notches";
    }
}

TEST(LookAtCam, FacesTheWayTheCameraLooksOnlyWhileItIsSeen) {
    test::TestWorld w;
    auto* camGo = w.Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 5, -10});
    auto* label = w.Create("Label");
    label->transform()->SetPosition({0, 0, 5});
    label->AddComponent<MeshRenderer>([](MeshRenderer& r) { r.mesh = Mesh::Cube(); });
    auto* look = label->AddComponent<LookAtCam>();
    ASSERT_EQ(Camera::main(), cam);

    camGo->transform()->SetRotation(math::LookRotation(Vec3(0, -0.3f, 1)));
    w.Step(2);
    EXPECT_TRUE(look->rotateToCam);
    EXPECT_NEAR(glm::dot(label->transform()->Forward(), camGo->transform()->Forward()), 1.f, 1e-4f);

    // The camera turns away: the label turns once more in that frame (visibility is decided when the
    // frame is drawn), then rests as it was, and follows again once seen.
    camGo->transform()->SetRotation(math::LookRotation(Vec3(0, 0, -1)));
    w.Step();
    EXPECT_FALSE(look->rotateToCam);
    const Quat before = label->transform()->Rotation();
    camGo->transform()->SetRotation(math::LookRotation(Vec3(-1, 0, -1)));
    w.Step(2);
    EXPECT_NEAR(glm::dot(label->transform()->Rotation(), before), 1.f, 1e-4f);
    camGo->transform()->SetRotation(math::LookRotation(Vec3(0.2f, -0.3f, 1)));
    w.Step(2);
    EXPECT_TRUE(look->rotateToCam);
    EXPECT_NEAR(glm::dot(label->transform()->Forward(), camGo->transform()->Forward()), 1.f, 1e-4f);
}

TEST(ShowObjectOnDistance, ShowsTheObjectOnlyWhileThePlayerIsFartherThanItsDistance) {
    test::TestWorld w;
    auto* player = w.Create("Player");
    player->tag = "Player";
    auto* marker = w.Create("Marker");
    auto* far = w.Create("FarSign", marker->transform());
    auto* show = marker->AddComponent<ShowObjectOnDistance>([&](ShowObjectOnDistance& s) { s.OjbetToShow = Ref<GameObject>(far); });
    player->transform()->SetPosition({0, 0, 3});
    w.StepSeconds(1.5f);
    EXPECT_TRUE(far->activeSelf()) << "left as the scene had it until the first check";
    w.StepSeconds(0.6f);
    EXPECT_FALSE(far->activeSelf());
    for (auto [z, shown] : {std::pair{25.f, true}, {10.f, false}, {10.5f, true}}) {
        player->transform()->SetPosition({0, 0, z});
        w.StepSeconds(show->checkEachSec);
        EXPECT_EQ(far->activeSelf(), shown) << "player at " << z;
    }
}

}  // namespace
}  // namespace isle
