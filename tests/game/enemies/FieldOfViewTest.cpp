// The cone of vision and the vision beam of the opponents.

#include <gtest/gtest.h>

#include "game/enemies/FieldOfView.h"
#include "game/enemies/RayCastVision.h"
#include "physics/Physics.h"
#include "support/TestWorld.h"

namespace isle::test {
namespace {

// Makes something that can be seen: the collider lets a physics query find it, and the layer
// decides whether a search mask includes it.
GameObject* Target(TestWorld& w, const std::string& name, Vec3 pos, int layer) {
    GameObject* go = w.Create(name);
    go->layer = layer;
    go->transform()->SetPosition(pos);
    go->AddComponent<SphereCollider>();
    return go;
}

// Each target but the first fails one condition: angle, direction, distance or layer. Only Ahead
// may be listed.
TEST(FieldOfView, ListsTargetsInsideTheConeEveryThirdOfASecond) {
    TestWorld w;
    GameObject* eye = w.Create("Eye");
    auto* fov = eye->AddComponent<FieldOfView>([](FieldOfView& f) {
        f.viewRadius = 10;
        f.viewAngle = 30;
        f.targetMask = 1 << 8;
    });
    Target(w, "Ahead", {0, 0, 5}, 8);
    Target(w, "Aside", {3, 0, 5}, 8);      // 31 degrees off
    Target(w, "Behind", {0, 0, -5}, 8);
    Target(w, "Far", {0, 0, 12}, 8);
    Target(w, "OtherLayer", {0, 0, 3}, 0);
    w.StepSeconds(0.25f);
    EXPECT_TRUE(fov->visibleTargets.empty()) << "the first search is 0.3 s after enabling";
    w.StepSeconds(0.1f);
    ASSERT_EQ(fov->visibleTargets.size(), 1u);
    EXPECT_EQ(fov->visibleTargets[0]->gameObject()->name, "Ahead");

    // After a half turn the next search, due at about 0.6 s, must replace the list. Were results
    // added to it, Ahead would still be there.
    eye->transform()->SetEulerAngles({0, 180, 0});
    w.StepSeconds(0.3f);
    ASSERT_EQ(fov->visibleTargets.size(), 1u);
    EXPECT_EQ(fov->visibleTargets[0]->gameObject()->name, "Behind");
}

// Angles run from +z towards +x. A local angle adds the eye's own yaw of 90, so local 90 becomes
// 180 and points to -z, while a global one ignores the yaw.
TEST(FieldOfView, DirectionFromAnAngle) {
    TestWorld w;
    GameObject* eye = w.Create("Eye");
    eye->transform()->SetEulerAngles({0, 90, 0});
    auto* fov = eye->AddComponent<FieldOfView>();
    struct Case {
        float angle;
        bool global;
        Vec3 dir;
    };
    for (auto [angle, global, dir] : {Case{0, true, {0, 0, 1}}, Case{90, true, {1, 0, 0}}, Case{0, false, {1, 0, 0}},
                                      Case{90, false, {0, 0, -1}}, Case{-90, true, {-1, 0, 0}}}) {
        Vec3 d = fov->DirFromAngle(angle, global);
        EXPECT_LT(glm::distance(d, dir), 1e-4f) << angle << " " << global;
    }
}

// One eye is moved between three places, and each check builds on the beam state left by the one
// before.
TEST(RayCastVision, TheBeamReachesTheGroundOrObstacleAheadAndHidesOverNothing) {
    TestWorld w;
    GameObject* wall = w.Create("Wall");
    wall->tag = "Obstacle";
    wall->transform()->SetPosition({0, 1, 8});
    wall->AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {4, 2, 1}; });
    GameObject* crate = w.Create("Crate");  // untagged: the beam ignores it
    crate->transform()->SetPosition({20, 1, 4});
    crate->AddComponent<BoxCollider>();

    GameObject* eye = w.Create("Eye");
    eye->transform()->SetPosition({0, 1, 0});
    GameObject* beam = w.Create("Beam", eye->transform());
    // The beam starts with no length and its model hidden, so the first check proves that both
    // were changed.
    beam->transform()->SetLocalScale({1, 1, 0});
    GameObject* model = w.Create("BeamModel", beam->transform());
    model->SetActive(false);
    eye->AddComponent<RayCastVision>([&](RayCastVision& v) {
        v.ProjectorTrans = beam->transform();
        v.Model = model;
    });
    w.StepSeconds(0.3f);
    EXPECT_TRUE(model->activeSelf());
    // The wall is centred at z = 8 and 1 thick, so its near face is 7.5 from the eye.
    EXPECT_NEAR(beam->transform()->LocalScale().z, 7.5f, 0.01f);  // to the wall's near face

    eye->transform()->SetPosition({20, 1, 0});  // the crate ahead: nothing changes
    w.StepSeconds(0.3f);
    EXPECT_TRUE(model->activeSelf());
    // The 7.5 is left over from the wall: a hit on an untagged object neither resizes nor hides
    // the beam.
    EXPECT_NEAR(beam->transform()->LocalScale().z, 7.5f, 0.01f);

    // With no collider in front, the beam must shrink back to zero, unlike over the crate.
    eye->transform()->SetPosition({-20, 1, 0});  // nothing ahead
    w.StepSeconds(0.3f);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_NEAR(beam->transform()->LocalScale().z, 0.f, 0.01f);
}

}  // namespace
}  // namespace isle::test
