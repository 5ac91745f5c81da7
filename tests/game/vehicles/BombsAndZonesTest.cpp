// Bombs from the rack, thrown along the motion; the zones that count them; the ground's material
// under a car.

#include <gmock/gmock.h>

#include "VehicleFixture.h"
#include "engine/MeshRenderer.h"
#include "engine/Time.h"
#include "game/vehicles/CountPoints.h"
#include "game/vehicles/VehicleSurface.h"

namespace isle {
namespace {

using test::CarOptions;
using test::MakeCar;
using test::MakeGround;

// Raises an event with control over whether it carries a value at all: nullopt leaves EventValue
// as a new GameEvent has it, while a name addresses one car. For RELEASEBOMB the position field
// carries the car's velocity, not a place.
void Raise(GameEventId name, std::optional<std::string_view> value, Vec3 pos = {0, 0, 0}) {
    GameEvent e;
    e.EventName = EventText(name.view());
    if (value) e.EventValue = EventText(*value);
    e.EventPos = pos;
    EventRaise(e);
}

TEST(BombRelease, ABombGoesFromThePoolIntoTheRackAndRidesThere) {
    test::TestWorld w;
    MakeGround(w);
    test::MakeBombPool(w);
    // With nameEvents off, the car's release answers events that carry no name, as the ones raised
    // here.
    auto car = MakeCar(w, {.withRelease = true, .nameEvents = false});
    w.Step(2);
    Raise(events::PREPAREBOMB, std::nullopt);
    GameObject* bomb = car.release->readiedBomb();
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bomb->activeInHierarchy());
    EXPECT_EQ(bomb->transform()->Parent(), car.holder);
    // Kinematic while racked, so gravity and collisions cannot pull the bomb away from the holder
    // it is parented to.
    EXPECT_TRUE(bomb->GetComponent<RigidBody>()->IsKinematic());
    // Sets the car rolling, so that the distance check below proves the bomb follows the holder
    // and does not merely stay where it was put.
    car.sphere->SetVelocity({0, 0, 6});
    w.StepSeconds(0.5f);
    EXPECT_NEAR(math::Distance(bomb->transform()->Position(), car.holder->Position()), 0, 0.01f);
}

TEST(BombRelease, TheThrowIsThePushOfVelocityTimesBombSpeedOverOneStep) {
    struct Case {
        Vec3 velocity;
        float bombSpeed;
    };
    for (const Case& c : {Case{{10, 0, 0}, 150}, Case{{0, 0, 8}, 150}, Case{{0, 0, 8}, 75}, Case{{0, 0, 0}, 150}}) {
        test::TestWorld w;
        MakeGround(w);
        test::MakeBombPool(w);
        auto car = MakeCar(w, {.withRelease = true, .nameEvents = false});
        car.release->bombSpeed = c.bombSpeed;
        // Holds the car still, so the throw can come only from the velocity sent with the event
        // and not from the car's own motion.
        car.sphere->SetKinematic(true);
        w.Step(2);
        Raise(events::PREPAREBOMB, std::nullopt);
        GameObject* bomb = car.release->readiedBomb();
        ASSERT_NE(bomb, nullptr);
        Raise(events::RELEASEBOMB, std::nullopt, c.velocity);
        EXPECT_EQ(bomb->transform()->Parent(), nullptr);
        auto* rb = bomb->GetComponent<RigidBody>();
        EXPECT_FALSE(rb->IsKinematic());
        // The push is a force, so it shows in the velocity only after a physics step. That same
        // step adds gravity, which is why y is expected below zero even for a still car.
        w.Step();
        // A force over one 0.02 s step on a 2 kg bomb; a still car's bomb simply drops.
        const Vec3 expected = c.velocity * (c.bombSpeed * Time::FixedDeltaTime() / rb->mass);
        // For 10 along x at bombSpeed 150 this is 10 * 150 * 0.02 / 2 = 15; for 8 along z it is
        // 12, and 6 at half the bombSpeed. The tolerance leaves room for what else the step does
        // to the velocity.
        EXPECT_NEAR(rb->Velocity().x, expected.x, 0.2f);
        EXPECT_NEAR(rb->Velocity().z, expected.z, 0.2f);
        EXPECT_LT(rb->Velocity().y, 0.f);
    }
}

TEST(BombRelease, EveryReleaseAnswersAnUnnamedEventButANamedOneOnlyReachesItsCar) {
    test::TestWorld w;
    MakeGround(w);
    // Six bombs are more than the two cars need, so a car left without one cannot be blamed on an
    // empty pool.
    test::MakeBombPool(w, 6);
    auto red = MakeCar(w, {.name = "Red", .at = {-5, 0, 0}, .withRelease = true});
    auto blue = MakeCar(w, {.name = "Blue", .at = {5, 0, 0}, .withRelease = true});
    w.Step(2);
    Raise(events::PREPAREBOMB, std::nullopt);
    EXPECT_NE(red.release->readiedBomb(), nullptr);
    EXPECT_NE(blue.release->readiedBomb(), nullptr);
    // One unnamed event serves both cars, and each must take its own bomb from the shared pool.
    EXPECT_NE(red.release->readiedBomb(), blue.release->readiedBomb());

    GameObject* blueBomb = blue.release->readiedBomb();
    Raise(events::RELEASEBOMB, "Red", {0, 0, 10});
    // The release still returns the bomb it has just thrown; only its parent shows that it has
    // left the rack. The handle changes at the next PREPAREBOMB.
    EXPECT_EQ(red.release->readiedBomb()->transform()->Parent(), nullptr);
    EXPECT_EQ(blueBomb->transform()->Parent(), blue.holder);  // not Blue's finger
}

TEST(BombRelease, AnEmptyPoolReadiesNothingAndAnOldBombIsNotPushedAgain) {
    test::TestWorld w;
    MakeGround(w);
    test::MakeBombPool(w, 1);
    auto car = MakeCar(w, {.withRelease = true, .nameEvents = false});
    w.Step(2);
    Raise(events::PREPAREBOMB, std::nullopt);
    GameObject* first = car.release->readiedBomb();
    Raise(events::RELEASEBOMB, std::nullopt, {0, 0, 5});
    w.StepSeconds(0.5f);
    const Vec3 v = first->GetComponent<RigidBody>()->Velocity();
    Raise(events::PREPAREBOMB, std::nullopt);  // the only bomb is still out
    // A failed prepare must clear the old handle. If it kept the thrown bomb, the release below
    // would push that bomb a second time in mid-flight.
    EXPECT_EQ(car.release->readiedBomb(), nullptr);
    Raise(events::RELEASEBOMB, std::nullopt, {0, 0, 5});
    w.Step();
    // Compares with the speed before the second release, with a small margin for contacts. At a
    // bombSpeed of 150, another push of 5 would add 5 * 150 * 0.02 / 2 = 7.5 to the 2 kg bomb.
    EXPECT_LT(first->GetComponent<RigidBody>()->Velocity().z, v.z + 0.5f);
}

TEST(CountPoints, BombsInTheOpponentsZoneScoreForThePlayerAndInThePlayersForTheOpponents) {
    struct Case {
        ZoneType zone;
        const char* tag;
        const char* expected;  // none: nothing raised
    };
    for (const Case& c : {Case{ZoneType::ENEMY, "Bomb", "PointUser"}, Case{ZoneType::PLAYER, "Bomb", "PointEnemy"},
                          Case{ZoneType::ENEMY, "Player", nullptr}, Case{ZoneType::PLAYER, "Untagged", nullptr}}) {
        test::TestWorld w;
        MakeGround(w);
        GameObject* zone = w.Create("Zone");
        zone->transform()->SetPosition({0, 1, 0});
        zone->AddComponent<BoxCollider>([](BoxCollider& b) {
            // Centred at height 1 and 2 high, the zone reaches from the ground to y = 2. A ball of
            // radius 0.3 dropped from 5 meets its top after falling 2.7, in about 0.74 s under
            // normal gravity, so 1.5 s is time enough to enter and land.
            b.size = {4, 2, 4};
            b.isTrigger = true;
        });
        zone->AddComponent<CountPoints>([&](CountPoints& p) { p.curZone = c.zone; });
        GameObject* ball = w.Create("Ball");
        ball->tag = c.tag;
        ball->transform()->SetPosition({0, 5, 0});
        ball->AddComponent<RigidBody>();
        ball->AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.3f; });
        w.StepSeconds(1.5f);
        // Adds up both events, so a point given to the wrong side fails as well. A bomb that stays
        // in the zone after landing must still count once.
        const int points = w.events().Count("PointUser") + w.events().Count("PointEnemy");
        if (c.expected) {
            EXPECT_EQ(points, 1) << c.tag;
            EXPECT_EQ(w.events().Count(c.expected), 1) << c.tag;
        } else {
            EXPECT_EQ(points, 0) << c.tag;
        }
    }
}

// A floor of two squares side by side, grass at x < 0 and dirt at x > 0, one sub-mesh each.
GameObject* TwoMaterialFloor(test::TestWorld& w, const char* dirtName) {
    // The two corners on the shared edge x = 0 are listed twice, so each square has four vertices
    // of its own: 0 to 3 for grass, 4 to 7 for dirt.
    std::vector<Vec3> v = {{-10, 0, -10}, {0, 0, -10}, {0, 0, 10}, {-10, 0, 10}, {0, 0, -10}, {10, 0, -10}, {10, 0, 10}, {0, 0, 10}};
    std::vector<std::vector<int>> tris = {{0, 2, 1, 0, 3, 2}, {4, 6, 5, 4, 7, 6}};
    GameObject* floor = w.Create("Floor");
    auto mesh = Mesh::Create("Floor", v, {0, 2, 1, 0, 3, 2});
    // The sub-meshes must keep the order of sharedMaterials and of the triangle groups given to
    // the collider. A hit on the second group has to lead to the second material; swapping any one
    // of them would turn grass into dirt.
    mesh->subMeshes.push_back({4, 6, 5, 4, 7, 6});
    floor->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = mesh;
        r.sharedMaterials = {Material::Create("grass", Color::White()), Material::Create(dirtName, Color::White())};
    });
    floor->AddComponent<MeshCollider>([&](MeshCollider& c) { c.SetMesh(v, tris); });
    return floor;
}

TEST(VehicleSurface, DirtUnderTheCarForbidsJumpingAndTheAirKeepsTheLastGround) {
    // A material's name may carry the "(Instance)" suffix; both spellings must be read as plain
    // "dirt", or jumping would stay allowed on an instanced material.
    for (const char* dirtName : {"dirt", "dirt (Instance)"}) {
        test::TestWorld w;
        TwoMaterialFloor(w, dirtName);
        auto car = MakeCar(w, {.at = {-4, 0, 0}});
        auto* surface = car.vehicle->gameObject()->AddComponent<VehicleSurface>();
        car.sphere->SetKinematic(true);
        w.Step(2);
        ASSERT_TRUE(surface->surfaceMaterialName.has_value());
        EXPECT_EQ(*surface->surfaceMaterialName, "grass");
        EXPECT_TRUE(car.vehicle->jumpAbility);

        // The sphere and the vehicle have separate transforms, so both are moved; shifting one
        // alone would leave the car's parts on different squares.
        auto moveTo = [&](Vec3 p) {
            car.sphere->transform()->SetPosition(p);
            car.vehicle->transform()->SetPosition(p);
        };
        moveTo({4, 0.5f, 0});
        w.Step(2);
        EXPECT_EQ(surface->surfaceMaterialName.value_or(""), "dirt") << dirtName;
        EXPECT_FALSE(car.vehicle->jumpAbility);
        // Up in the air over grass: the dirt it left is still what it stands on.
        moveTo({-4, 4, 0});
        w.Step(2);
        EXPECT_FALSE(car.vehicle->jumpAbility);
    }
}

TEST(VehicleSurface, GroundWithoutAMeshColliderKeepsThePreviousReading) {
    test::TestWorld w;
    MakeGround(w);
    auto car = MakeCar(w);
    auto* surface = car.vehicle->gameObject()->AddComponent<VehicleSurface>();
    w.Step(3);
    // The reading was never set, so it stays empty instead of becoming an empty name, and the car
    // keeps its ability to jump.
    EXPECT_FALSE(surface->surfaceMaterialName.has_value());
    EXPECT_TRUE(car.vehicle->jumpAbility);  // no surface is not dirt
}

}  // namespace
}  // namespace isle
