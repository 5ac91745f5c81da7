/*
 * Checks ray casts, sphere overlaps and collider bounds on small scenes whose answers can be
 * worked out by hand. Each test builds its own EngineWorld, while the Physics queries are static
 * calls that take no world. The tests that move or resize shapes run a table of changes on one
 * scene, and the changes add up: each row's distances depend on the rows before it, so rows can't
 * be reordered or removed alone.
 */
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsFixtures.h"

namespace isle::test {
namespace {

// Boxes along +x on layers 0, 2 and 5, and a trigger in front of them all.
struct RayRow : ::testing::Test {
    // Declared first because members are initialised in order and the boxes below are created in
    // it.
    EngineWorld w;
    // The faces towards the origin are at 1 - 0.25 = 0.75 for Zone, then 2.5 for Plain, 4.5 for
    // Ignored and 6.5 for Far; the tests below expect these distances.
    GameObject* zone = MakeBox(w, "Zone", {1, 0, 0}, {0.5f, 2, 2}, Kind::Static, true);
    GameObject* plain = MakeBox(w, "Plain", {3, 0, 0}, {1, 1, 1}, Kind::Static);
    GameObject* ignored = MakeBox(w, "Ignored", {5, 0, 0}, {1, 1, 1}, Kind::Static);
    GameObject* far = MakeBox(w, "Far", {7, 0, 0}, {1, 1, 1}, Kind::Dynamic);
    RayRow() {
        ignored->layer = Physics::IgnoreRaycastLayer;
        far->layer = 5;
        // Far is dynamic; without gravity a step would not pull it off the line of the rays.
        Body(far).SetUseGravity(false);
    }
};

TEST_F(RayRow, RayCastsHonourMasksTriggersAndSkipLayerTwo) {
    struct Case {
        const char* name;
        int mask;
        QueryTriggerInteraction q;
        const char* first;  // nullptr: no hit
        float distance;
    };
    // The mask 1 << 5 leaves out Zone and Plain as well as Ignored, so Far at 6.5 comes first. A
    // mask naming just the ignored layer still finds nothing. The first row uses the global
    // trigger setting and expects Zone, so it relies on that setting being on at the start.
    const Case cases[] = {
        {"everything, triggers too", kAllLayers, QueryTriggerInteraction::UseGlobal, "Zone", 0.75f},
        {"triggers ignored", kAllLayers, QueryTriggerInteraction::Ignore, "Plain", 2.5f},
        {"layer 5 only", 1 << 5, QueryTriggerInteraction::UseGlobal, "Far", 6.5f},
        {"layer 2 only: never hit", 1 << Physics::IgnoreRaycastLayer, QueryTriggerInteraction::Collide, nullptr, 0},
        {"no layers", 0, QueryTriggerInteraction::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The direction has length 2 on purpose: the expected distances are in world units and
        // must not be scaled by it.
        bool got = Physics::Raycast(Ray({0, 0, 0}, {2, 0, 0}), hit, kInfinity, c.mask, c.q);
        ASSERT_EQ(got, c.first != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.first);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along +x, so the point's x equals the distance.
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
        // A box has no triangles to number, so the index must be -1.
        EXPECT_EQ(hit.triangleIndex, -1);
    }

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10, kAllLayers, QueryTriggerInteraction::Ignore));
    // The hit is Plain, which is static and so has no body to report.
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Length 2 stops short of Plain's face at 2.5, and Zone at 0.75 is a trigger.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 2, kAllLayers, QueryTriggerInteraction::Ignore));
    // A zero direction must count as a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    // The next cast passes no trigger choice, so it follows this setting: Zone is skipped and
    // Plain becomes the first hit.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), plain);
}

TEST_F(RayRow, RaycastAllListsEveryHitNearestFirst) {
    // Starts with one stale hit: a call that appended instead of replacing would leave it at
    // hits[0], where Zone is expected.
    std::vector<RaycastHit> hits{RaycastHit{}};
    int n = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, hits);
    // Four boxes lie on the line, but Ignored is on the layer that rays skip.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider->gameObject(), zone);
    EXPECT_EQ(hits[1].collider->gameObject(), plain);
    EXPECT_EQ(hits[2].collider->gameObject(), far);
    EXPECT_EQ(hits[2].rigidbody, &Body(far));
    EXPECT_EQ(hits[2].transform, far->transform());
    // Within length 4 lie the faces at 0.75 and 2.5; Far's, at 6.5, is out of reach.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, hits, 4), 2);
}

TEST(Queries, RayHitOnAMeshTellsTheSubMesh) {
    EngineWorld w;
    GameObject* go = w.Create("Island");
    go->transform()->SetPosition({0, 0, 10});
    auto* mesh = go->AddComponent<MeshCollider>();
    // Two quads facing the ray at z = 10: the left one is sub-mesh 0, the right one sub-mesh 1.
    mesh->SetMesh({{-2, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-2, 1, 0}, {2, -1, 0}, {2, 1, 0}},
                  {{0, 1, 2, 0, 2, 3}, {1, 4, 5, 1, 5, 2}});
    RaycastHit hit;
    // At (1, 0.5) the ray strikes triangle 1, 5, 2, the last of the second quad; the ray at (-1,
    // -0.5) below strikes 0, 1, 2, the first of the first quad. Between them they cover both ends
    // of the triangle numbering.
    ASSERT_TRUE(Physics::Raycast({1, 0.5f, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 10, 1e-3f);
    EXPECT_EQ(mesh->SubMeshOfTriangle(hit.triangleIndex), 1);
    ASSERT_TRUE(Physics::Raycast({-1, -0.5f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(mesh->SubMeshOfTriangle(hit.triangleIndex), 0);
    // The mesh has four triangles, so 99 belongs to no sub-mesh.
    EXPECT_EQ(mesh->SubMeshOfTriangle(99), -1);

    // Moved by its transform, the mesh is found where it now is.
    go->transform()->SetPosition({0, 0, 20});
    // No step is taken after the move, so the query itself must pick up the new place.
    ASSERT_TRUE(Physics::Raycast({1, 0.5f, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 20, 1e-3f);
}

TEST(Queries, SphereOverlapFillsAtMostTheBuffer) {
    EngineWorld w;
    // Sixty balls in rows of eight, 0.5 apart, within 0 to 3.5 on both axes, so radius 10 about
    // the middle reaches them all. Every third is a trigger (20, leaving 40 solids), and the last
    // 30 are on layer 4.
    for (int i = 0; i < 60; ++i) {
        GameObject* b = MakeBall(w, "Piece", {static_cast<float>(i % 8) * 0.5f, static_cast<float>(i / 8) * 0.5f, 0}, 0.2f,
                                 i % 2 ? Kind::Kinematic : Kind::Static, i % 3 == 0);
        b->layer = i < 30 ? 0 : 4;
    }
    MakeBall(w, "Away", {50, 0, 0}, 0.2f, Kind::Static);

    Collider* buffer[100] = {};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.75f, 1.75f, 0}, 10, buffer, 50), 50);
    // The array has 100 slots but the call was told 50; a null here shows that it did not write
    // past its limit.
    EXPECT_EQ(buffer[50], nullptr);
    std::vector<Collider*> seen(buffer, buffer + 50);
    std::sort(seen.begin(), seen.end());
    // After sorting, equal pointers would be neighbours, so unique returns the end only if no
    // collider was reported twice.
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());

    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.75f, 1.75f, 0}, 10, buffer, 100), 60);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.75f, 1.75f, 0}, 10, buffer, 100, 1 << 4), 30);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.75f, 1.75f, 0}, 10, buffer, 100, kAllLayers,
                                             QueryTriggerInteraction::Ignore), 40);
    // Away's centre is 0.4 from the query's: 0.2 + 0.25 = 0.45 reaches it, while 0.2 + 0.1 = 0.3
    // in the next line does not.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({50, 0.4f, 0}, 0.25f, buffer, 100), 1);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({50, 0.4f, 0}, 0.1f, buffer, 100), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 10, buffer, 0), 0);
}

// The physics keeps each collider's last place and looks again only when something moved; a ray after
// each change finds the shape where it now is: a static collider's centre or object, a solid on a child
// of a kinematic body, the body itself, and a value set again to what it was.
TEST(Queries, RaysFindCollidersWhereverTheyWereMoved) {
    EngineWorld w;
    GameObject* wall = MakeBox(w, "Wall", {5, 0, 0}, {1, 1, 1}, Kind::Static);
    GameObject* cart = MakeBox(w, "Cart", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, Kind::Kinematic);
    GameObject* bumper = w.Create("Bumper", cart->transform());
    // With the cart at (0, 5, 0) this puts the bumper at (5, 5, 0), on the second ray's line.
    bumper->transform()->SetLocalPosition({5, 0, 0});
    auto* bumperBox = bumper->AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {1, 1, 1}; });
    auto* wallBox = wall->GetComponent<BoxCollider>();
    cart->GetComponent<BoxCollider>()->center = {0, 0, -3};  // the cart's own box is off the ray's way

    struct Change {
        const char* what;
        std::function<void()> apply;
        float wallDistance, bumperDistance;  // along +x from x = 0
    };
    // The wall's face is at object x + centre x - 0.5: 5 + 2 - 0.5 = 6.5, then 3 + 2 - 0.5 = 4.5.
    // The bumper adds the cart's x: 1 + 7 - 1 - 0.5 = 6.5. The half turn puts it at x = -5, behind
    // the ray's start, and 1000, being beyond the ray's length of 100, stands for no hit.
    const Change changes[] = {
        {"as built", [] {}, 4.5f, 4.5f},
        {"the wall's centre moved", [&] { wallBox->center = {2, 0, 0}; }, 6.5f, 4.5f},
        {"the wall's object moved", [&] { wall->transform()->SetPosition({3, 0, 0}); }, 4.5f, 4.5f},
        {"the wall set where it is", [&] { wall->transform()->SetPosition({3, 0, 0}); }, 4.5f, 4.5f},
        {"the bumper moved on its cart", [&] { bumper->transform()->SetLocalPosition({7, 0, 0}); }, 4.5f, 6.5f},
        {"the bumper's centre moved", [&] { bumperBox->center = {-1, 0, 0}; }, 4.5f, 5.5f},
        {"the cart moved", [&] { cart->transform()->SetPosition({1, 5, 0}); }, 4.5f, 6.5f},
        {"the cart turned round", [&] { cart->transform()->SetEulerAngles({0, 180, 0}); }, 4.5f, 1000},
    };
    for (const Change& c : changes) {
        c.apply();
        for (int frame = 0; frame < 2; ++frame) {  // asked at once, then after a step
            RaycastHit hit;
            EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100)) << c.what;
            EXPECT_NEAR(hit.distance, c.wallDistance, 1e-3f) << c.what;
            // The collider is compared too, so a hit on the cart's own box would not pass for the
            // bumper.
            bool found = Physics::Raycast({0, 5, 0}, {1, 0, 0}, hit, 100) && hit.collider == bumperBox;
            EXPECT_EQ(found, c.bumperDistance < 100) << c.what;
            if (found) {
                EXPECT_NEAR(hit.distance, c.bumperDistance, 1e-3f) << c.what;
            }
            w.Step();
        }
    }
}

// A shape is built again when its own values or its world scale change, at the next step, however
// long it stood unmoved before; set again to what it was, it is the same shape.
TEST(Queries, RaysFindAShapeAsItWasLastResizedOrScaled) {
    EngineWorld w;
    GameObject* stand = w.Create("Stand");
    GameObject* wall = MakeBox(w, "Wall", {5, 0, 0}, {1, 1, 1}, Kind::Static);
    // Parented so that the stand's scale changes both the wall's width and its distance from the
    // stand.
    wall->transform()->SetParent(stand->transform());
    auto* box = wall->GetComponent<BoxCollider>();
    struct Change {
        const char* what;
        std::function<void()> apply;
        float distance;  // along +x from x = 0
    };
    // The distance is centre x minus half the width. With size 3 and scale 2 it is 5 - 3 = 2; a
    // stand scale of 0.5 halves both, giving 2.5 - 1.5 = 1; back at size 1 it is 2.5 - 0.5 = 2.
    const Change changes[] = {
        {"as built", [] {}, 4.5f},
        {"the box made wider", [&] { box->size = {3, 1, 1}; }, 3.5f},
        {"the wall scaled", [&] { wall->transform()->SetLocalScale({2, 1, 1}); }, 2.f},
        {"the stand below it scaled", [&] { stand->transform()->SetLocalScale({0.5f, 1, 1}); }, 1.f},
        {"the scale set again to what it is", [&] { wall->transform()->SetLocalScale({2, 1, 1}); }, 1.f},
        {"the box back to its first size", [&] { box->size = {1, 1, 1}; }, 2.f},
        {"the stand back to its first scale", [&] { stand->transform()->SetLocalScale({1, 1, 1}); }, 4.f},
    };
    for (const Change& c : changes) {
        w.Step(10);  // long unmoved before the change
        c.apply();
        w.Step(3);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    }
}

TEST(Queries, BoundsFollowTheTransform) {
    EngineWorld w;
    GameObject* go = MakeBox(w, "Crate", {1, 2, 3}, {2, 4, 6}, Kind::Static);
    go->transform()->SetLocalScale({2, 1, 1});
    go->transform()->SetRotation(math::Euler(0, 90, 0));
    Bounds b = go->GetComponent<Collider>()->GetBounds();
    EXPECT_NEAR(glm::length(b.center - Vec3(1, 2, 3)), 0, 1e-4f);
    // Scaling makes the size 4, 4, 6, so the half sizes are 2, 2, 3; the quarter turn about y
    // swaps x and z to give 3, 2, 2.
    EXPECT_NEAR(glm::length(b.extents - Vec3(3, 2, 2)), 0, 1e-4f);
    EXPECT_TRUE(b.Contains({3.9f, 2, 3}));
    // The box reaches x = 1 + 3 = 4, so the point at x = 10 is clamped to that face.
    EXPECT_NEAR(glm::length(go->GetComponent<Collider>()->ClosestPointOnBounds({10, 2, 3}) - Vec3(4, 2, 3)), 0, 1e-4f);
}

}  // namespace
}  // namespace isle::test
