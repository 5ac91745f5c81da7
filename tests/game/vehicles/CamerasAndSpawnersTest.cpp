// The vehicle cameras' parts of the screen and their follow, the switcher passing control, the
// spawners' timing, levels and pools, and a track's named props.

#include <gmock/gmock.h>

#include "VehicleFixture.h"
#include "engine/Camera.h"
#include "engine/Console.h"
#include "engine/MeshRenderer.h"
#include "framework/PoolableObject.h"
#include "game/core/MyGameManager.h"
#include "game/vehicles/BombSpawner.h"
#include "game/vehicles/BombSpawnerMulti.h"
#include "game/vehicles/PhysicsObject.h"
#include "game/vehicles/Track.h"
#include "game/vehicles/VehicleCamera.h"
#include "game/vehicles/VehicleSwitcher.h"

namespace isle {
namespace {

using test::MakeCar;
using test::MakeGround;

// Every case gets a fresh world whose camera starts at (0.1, 0.2, 0.3, 0.4), a rectangle that none
// of the views 0 to 8 uses. The row for view 42 expects exactly that rectangle back, so it fails
// if an unknown view falls through to some default. In the table 0 is the whole screen, 1 to 4 are
// halves and 5 to 8 are quarters.
TEST(VehicleCamera, EachViewTakesItsPartOfTheScreenAndAnUnknownOneLeavesTheCamera) {
    struct Case {
        int view;
        Rect rect;
    };
    const Case cases[] = {{0, {0, 0, 1, 1}},          {1, {0, 0.5f, 1, 0.5f}},      {2, {0, 0, 1, 0.5f}},
                          {3, {0, 0, 0.5f, 1}},       {4, {0.5f, 0, 0.5f, 1}},      {5, {0, 0.5f, 0.5f, 0.5f}},
                          {6, {0.5f, 0.5f, 0.5f, 0.5f}}, {7, {0, 0, 0.5f, 0.5f}},   {8, {0.5f, 0, 0.5f, 0.5f}},
                          {42, {0.1f, 0.2f, 0.3f, 0.4f}}};
    for (const Case& c : cases) {
        test::TestWorld w;
        GameObject* rig = w.Create("Rig");
        // The camera hangs under the rig because the component is handed only the rig and has to
        // find the camera from there.
        GameObject* camGo = w.Create("Cam", rig->transform());
        auto* cam = camGo->AddComponent<Camera>([](Camera& k) { k.rect = Rect(0.1f, 0.2f, 0.3f, 0.4f); });
        GameObject* car = w.Create("Car");
        auto* vc = car->AddComponent<VehicleCamera>([&](VehicleCamera& v) {
            v.rig = Ref<Transform>(rig->transform());
            // The cast is what lets the table pass 42, a number with no part of the screen of its
            // own.
            v.view = static_cast<View>(c.view);
        });
        // Nothing above assigned vehicleCamera, so this proves the search from the rig before the
        // rectangle is looked at.
        EXPECT_EQ(vc->vehicleCamera.Get(), cam);
        EXPECT_FLOAT_EQ(cam->rect.x, c.rect.x) << c.view;
        EXPECT_FLOAT_EQ(cam->rect.y, c.rect.y) << c.view;
        EXPECT_FLOAT_EQ(cam->rect.width, c.rect.width) << c.view;
        EXPECT_FLOAT_EQ(cam->rect.height, c.rect.height) << c.view;
    }
}

// Tells a world offset from one that turns with the car. The rig starts at (0, 5, -8) from a car
// at the origin. With the car at (20, 0, 10) and turned by 90 degrees, a world offset ends at (20,
// 5, 2), while an offset turned with the car would end at (12, 5, 10).
TEST(VehicleCamera, TheRigTrailsTheCarKeepingItsWorldOffsetAndTurnsWithIt) {
    test::TestWorld w;
    GameObject* rig = w.Create("Rig");
    rig->transform()->SetPosition({0, 5, -8});
    w.Create("Cam", rig->transform())->AddComponent<Camera>();
    GameObject* car = w.Create("Car");
    car->AddComponent<VehicleCamera>([&](VehicleCamera& v) { v.rig = Ref<Transform>(rig->transform()); });
    // The car is still at the origin during this step, so (0, 5, -8) is the offset that the rest
    // of the test counts on.
    w.Step();
    car->transform()->SetPositionAndRotation({20, 0, 10}, math::Euler(0, 90, 0));
    w.Step();
    // One step moves it 0.02 × 16 of the way.
    EXPECT_NEAR(rig->transform()->Position().x, 20 * 0.32f, 0.3f);
    w.StepSeconds(2);
    // A step that covers 0.32 of the way leaves 0.68 of the gap, so after two seconds practically
    // nothing of it is left. The target is the car's (20, 0, 10) plus the offset (0, 5, -8).
    EXPECT_NEAR(math::Distance(rig->transform()->Position(), {20, 5, 2}), 0, 0.05f);
    EXPECT_NEAR(rig->transform()->EulerAngles().y, 90, 0.5f);
}

// The cars stand in the same order as the switcher's list, so switcher->index can be used directly
// as an index into cars. The pointers refer to objects of the TestWorld and must not be used after
// it is gone. CameraOf needs a car that carries a VehicleCamera.
struct SwitchScene {
    std::vector<test::TestCar> cars;
    VehicleSwitcher* switcher = nullptr;
    Camera* CameraOf(int i) { return cars[static_cast<size_t>(i)].vehicle->GetComponent<VehicleCamera>()->vehicleCamera.Get(); }
};

// Every car gets a rig and a camera of its own, since depth is checked per car. The cars stand 4
// apart along x so their spheres do not touch: a count of 3 puts them at 0, 4 and 8.
SwitchScene MakeSwitchScene(test::TestWorld& w, int count) {
    SwitchScene s;
    MakeGround(w);
    for (int i = 0; i < count; ++i) {
        auto car = MakeCar(w, {.name = "Car" + std::to_string(i), .at = {static_cast<float>(i) * 4, 0, 0}});
        GameObject* rig = w.Create("Rig" + std::to_string(i));
        w.Create("Cam", rig->transform())->AddComponent<Camera>();
        car.vehicle->gameObject()->AddComponent<VehicleCamera>(
            [&](VehicleCamera& v) { v.rig = Ref<Transform>(rig->transform()); });
        s.cars.push_back(car);
    }
    // Added last, because its setup copies the vehicles out of s.cars and would miss a car pushed
    // later.
    s.switcher = w.Create("Switcher")->AddComponent<VehicleSwitcher>([&](VehicleSwitcher& sw) {
        for (auto& c : s.cars) sw.vehicles.emplace_back(c.vehicle);
    });
    return s;
}

// Car 0 has control before any press. Three presses then go 1, 2 and back to 0, so the last round
// covers the wrap. The selected car's camera has depth 1 and the one just left has depth -1, which
// decides which of the two is drawn in front.
TEST(VehicleSwitcher, VPassesControlAndTheFrontCameraOnWrappingRound) {
    test::TestWorld w;
    SwitchScene s = MakeSwitchScene(w, 3);
    w.Step();
    EXPECT_TRUE(s.cars[0].vehicle->controllable);
    EXPECT_FALSE(s.cars[1].vehicle->controllable);
    EXPECT_FLOAT_EQ(s.CameraOf(0)->depth, 1);
    for (int expected : {1, 2, 0}) {
        w.Key(Key::V, true);
        w.Step();
        // The key goes up and one more step runs before the next round, so that the next V counts
        // as a new press and not as a key still held. The index must also stay put during this
        // second step.
        w.Key(Key::V, false);
        w.Step();
        EXPECT_EQ(s.switcher->index, expected);
        // All three cars are checked, so a switch that gives control to the new car without taking
        // it from the old one fails.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s.cars[static_cast<size_t>(i)].vehicle->controllable, i == expected);
        EXPECT_FLOAT_EQ(s.CameraOf(expected)->depth, 1);
        // (expected + 2) % 3 is the car selected before this press: for expected 0 it gives 2, the
        // car left by wrapping.
        EXPECT_FLOAT_EQ(s.CameraOf((expected + 2) % 3)->depth, -1);
    }
    // A completed level does not keep the selected car from being driven while the switcher runs.
    GameEvent::Trigger(events::SectionCompleted);
    // The completed event takes control from a vehicle at once, so without this step there would
    // be nothing to see; it is the switcher's own frame that hands control back to the selected
    // car.
    w.Step();
    EXPECT_TRUE(s.cars[0].vehicle->controllable);
}

// The two shortest lists. In a list of one the car after index 0 is index 0 again, and that car
// must keep control through the switch to itself. In an empty list there is no vehicle to reach
// for, so the index has to stay at 0 without any lookup.
TEST(VehicleSwitcher, OneCarStaysSelectedAndAnEmptyListDoesNothing) {
    test::TestWorld w;
    SwitchScene s = MakeSwitchScene(w, 1);
    w.Key(Key::V, true);
    w.Step(2);
    EXPECT_EQ(s.switcher->index, 0);
    EXPECT_TRUE(s.cars[0].vehicle->controllable);
    auto* empty = w.Create("Empty")->AddComponent<VehicleSwitcher>();
    w.Step(2);
    EXPECT_EQ(empty->index, 0);
}

// --- spawners ------------------------------------------------------------------------------------

PrefabRef Spawnable(bool poolable) {
    // Without poolable the prefab is the same except for the missing PoolableObject, so a refusal
    // can be put down to that component alone.
    return MakePrefab(
        "Thing",
        [poolable](GameObject& r) {
            r.AddComponent<RigidBody>();
            r.AddComponent<SphereCollider>();
            if (poolable) r.AddComponent<PoolableObject>();
            r.AddComponent<Health>([](Health& h) { h.CurrentHealth = 0; });
        },
        "Bomb");
}

// Puts n copies of the prefab in a pool whose objects are parented to the pool's own root. No test
// here hands the pool to a spawner; it only has to exist in the same world, and it is made before
// the spawner. p is moved into the entry, so the setup must run no more than once.
ObjectPooler* PoolOf(test::TestWorld& w, PrefabRef p, int n) {
    GameObject* root = w.Create("Pool");
    return root->AddComponent<ObjectPooler>([&](ObjectPooler& pool) {
        pool.parentPooledObj = Ref<Transform>(root->transform());
        pool.itemsToPool.push_back({std::move(p), n, false, true});
    });
}

// Counts the objects that are out of the pool. The reference is tested before it is followed,
// because an entry may be empty; the result of the && is added as 0 or 1.
int ActiveThings(ObjectPooler& pool) {
    int n = 0;
    for (auto& o : pool.pooledObjects) n += o && o->activeInHierarchy();
    return n;
}

// At 60 frames a second frame 30 lands on the interval itself and frame 31 is the first beyond it,
// so a spawner comparing with >= instead of > fails the first check. No level start is triggered
// before the spawn: this spawner's timer runs without one, unlike BombSpawnerMulti's.
TEST(BombSpawner, SpawnsOnTheFirstFrameTheIntervalIsStrictlyExceededAtItsOwnPlace) {
    test::TestWorld w;
    auto* pool = PoolOf(w, Spawnable(true), 5);
    GameObject* at = w.Create("Spawner");
    at->transform()->SetPosition({3, 4, 5});
    // Equal bounds leave the random interval a single value, which makes the frame of the spawn
    // predictable.
    auto* spawner = at->AddComponent<BombSpawner>([](BombSpawner& s) { s.MinFrequency = s.MaxFrequency = 0.5f; });
    // 30 frames make 0.5 s exactly: not yet.
    w.Step(30);
    EXPECT_EQ(ActiveThings(*pool), 0);
    w.Step(1);
    ASSERT_EQ(ActiveThings(*pool), 1);
    GameObject* thing = pool->pooledObjects[0].Get();
    // Checked in the very frame of the spawn, since the thing has a body and falls away from the
    // point afterwards.
    EXPECT_NEAR(math::Distance(thing->transform()->Position(), {3, 4, 5}), 0, 0.01f);
    EXPECT_TRUE(thing->GetComponent<PoolableObject>()->spawnCompleted());
    // The prefab's health is 0, so a 1 here shows that it was filled on the way out of the pool.
    EXPECT_FLOAT_EQ(thing->GetComponent<Health>()->CurrentHealth, 1);
    EXPECT_FLOAT_EQ(spawner->nextFrequency(), 0.5f);
    GameEvent::Trigger(events::SectionStart);
    EXPECT_TRUE(w.Logged("START BOMB NOW"));
}

// One second holds several intervals of 0.1 s, yet the message must appear once and no object may
// be left active after a refused try. The message starts with the name of the spawner's object, so
// renaming Chute means changing the expected text too.
TEST(BombSpawner, ObjectsWithoutAPoolableObjectAreRefusedWithOneMessage) {
    test::TestWorld w;
    auto* pool = PoolOf(w, Spawnable(false), 2);
    w.Create("Chute")->AddComponent<BombSpawner>([](BombSpawner& s) { s.MinFrequency = s.MaxFrequency = 0.1f; });
    w.StepSeconds(1);
    EXPECT_EQ(ActiveThings(*pool), 0);
    EXPECT_EQ(w.console().Count("Chute is trying to spawn objects that don't have a PoolableObject component."), 1);
}

// points keeps the order of the spawner's SpawnPoints, so points[0] is the first place it can
// draw.
struct MultiScene {
    ObjectPooler* pool;
    BombSpawnerMulti* spawner;
    std::vector<Transform*> points;
};

// S picks the spawner class, and since the result is kept as a BombSpawnerMulti pointer it must
// derive from that class. Point i is at x = 10 × i and y = 5, so the x of a spawned thing tells
// which point it came from. The spawner waits for SectionStart, which the caller triggers.
template <class S = BombSpawnerMulti>
MultiScene MakeMulti(test::TestWorld& w, int points, int poolSize, int level) {
    MultiScene m;
    // The level number is static and outlives the world. It is set before the spawner exists, and
    // the tests that call this set it back to 0 at their end so that later tests do not inherit
    // it.
    MyGameManager::CurLevelNum = level;
    m.pool = PoolOf(w, Spawnable(true), poolSize);
    GameObject* go = w.Create("Multi");
    for (int i = 0; i < points; ++i) {
        GameObject* p = w.Create("Point", go->transform());
        p->transform()->SetPosition({static_cast<float>(i) * 10, 5, 0});
        m.points.push_back(p->transform());
    }
    m.spawner = go->AddComponent<S>([&](S& s) {
        for (Transform* t : m.points) s.SpawnPoints.emplace_back(t);
        s.MinFrequency = s.MaxFrequency = 0.5f;
        // Keeps the 0.5 s interval as it is; without it the level could shorten the bounds when
        // the section starts.
        s.UseFixedSettings = true;
    });
    return m;
}

// Level 2 lies below the default start level, while 10 and 12 have reached it. The first object
// must come at all three levels, but only the last two may add more as time passes.
TEST(BombSpawnerMulti, ThePreSpawnComesAtAnyLevelTheTimedOnesOnlyFromTheStartLevel) {
    struct Case {
        int level;
        bool timed;
    };
    for (const Case& c : {Case{2, false}, Case{10, true}, Case{12, true}}) {
        test::TestWorld w;
        MultiScene m = MakeMulti(w, 3, 8, c.level);
        w.Step(2);
        EXPECT_EQ(ActiveThings(*m.pool), 0);  // off until a level starts
        GameEvent::Trigger(events::SectionStart);
        // Counted with no step in between: the event itself spawns the first object, not the next
        // frame.
        EXPECT_EQ(ActiveThings(*m.pool), 1) << c.level;
        // Four intervals of just over 0.5 s fit in here, so about five of the eight objects are
        // out at the timed levels.
        w.StepSeconds(2.1f);
        EXPECT_EQ(ActiveThings(*m.pool) > 1, c.timed) << c.level;
        GameEvent::Trigger(events::SectionCompleted);
        const int now = ActiveThings(*m.pool);
        // Two more seconds would bring further spawns, and the pool still has objects free, so an
        // unchanged count means that the completed level switched the spawner off.
        w.StepSeconds(2);
        EXPECT_EQ(ActiveThings(*m.pool), now);
    }
    MyGameManager::CurLevelNum = 0;
}

// The points are at x = 0, 10 and 20, and only the first two may be drawn. In 12 s some 23
// intervals pass, so a third point in the draw would almost surely show up, and the pool of 40
// does not run dry. A lone point is still used, as the test with one point further down shows.
TEST(BombSpawnerMulti, TimeSpawnerSpawnsFromTheFirstLevelAndTheLastPointIsNeverDrawn) {
    test::TestWorld w;
    MultiScene m = MakeMulti<TimeSpawnerMulti>(w, 3, 40, 0);
    EXPECT_EQ(m.spawner->SpawnStartAtLevel, 0);
    GameEvent::Trigger(events::SectionStart);
    w.StepSeconds(12);
    int atLast = 0, spawned = 0;
    for (auto& o : m.pool->pooledObjects) {
        if (!o || !o->activeInHierarchy()) continue;
        ++spawned;
        // 15 is midway between the second point at 10 and the last one at 20.
        atLast += o->transform()->Position().x > 15;
    }
    EXPECT_GT(spawned, 15);
    EXPECT_EQ(atLast, 0);
    MyGameManager::CurLevelNum = 0;
}

// The levels sit on both sides of each change: 4 and 5, 9 and 10, 19 and 20. Starting from 7 to 9
// seconds, level 5 gives 4 to 6, level 10 gives 3 to 5 and level 20 gives 2.5 to 4.5. Level 30
// would be shortened as well but for the fixed setting.
TEST(BombSpawnerMulti, IntervalsShortenWithTheLevelUnlessFixed) {
    struct Case {
        int level;
        bool fixed;
        float min, max;
    };
    for (const Case& c : {Case{3, false, 7, 9}, Case{4, false, 7, 9}, Case{5, false, 4, 6}, Case{9, false, 4, 6},
                          Case{10, false, 3, 5}, Case{19, false, 3, 5}, Case{20, false, 2.5f, 4.5f},
                          Case{30, true, 7, 9}}) {
        test::TestWorld w;
        MultiScene m = MakeMulti(w, 2, 2, c.level);
        // These replace what MakeMulti set. That works because the level is applied to the bounds
        // at SectionStart, so they must be in place before the trigger.
        m.spawner->MinFrequency = 7;
        m.spawner->MaxFrequency = 9;
        m.spawner->UseFixedSettings = c.fixed;
        GameEvent::Trigger(events::SectionStart);
        EXPECT_FLOAT_EQ(m.spawner->MinFrequency, c.min) << c.level;
        EXPECT_FLOAT_EQ(m.spawner->MaxFrequency, c.max) << c.level;
        // The wait already drawn has to lie in the new range, so the bounds must be shortened
        // before the draw and not after it.
        EXPECT_GE(m.spawner->nextFrequency(), c.min);
        EXPECT_LE(m.spawner->nextFrequency(), c.max);
    }
    MyGameManager::CurLevelNum = 0;
}

TEST(BombSpawnerMulti, NoFreeObjectOrNoSpawnPointSpawnsNothingQuietly) {
    for (int points : {0, 2}) {
        test::TestWorld w;
        // Each round lacks one thing only. With no points there are three free objects, so the
        // missing points are what prevents the spawn. With two points there is a single object:
        // the first spawn takes it and the later intervals find the pool empty.
        MultiScene m = MakeMulti(w, points, points ? 1 : 3, 12);
        GameEvent::Trigger(events::SectionStart);
        w.StepSeconds(3);
        EXPECT_EQ(ActiveThings(*m.pool), points ? 1 : 0);
        EXPECT_FALSE(w.Logged("error"));
    }
    MyGameManager::CurLevelNum = 0;
}

// With one object and one point the second spawn has to reuse the same body in the same place, so
// any speed left from its first flight would show.
TEST(BombSpawnerMulti, ABodyComesOutOfThePoolStillAtItsPoint) {
    test::TestWorld w;
    MultiScene m = MakeMulti(w, 1, 1, 12);
    GameEvent::Trigger(events::SectionStart);
    GameObject* thing = m.pool->pooledObjects[0].Get();
    ASSERT_TRUE(thing->activeInHierarchy());
    // Thrown about, then handed back while still flying.
    thing->GetComponent<RigidBody>()->SetVelocity({9, 4, -3});
    w.Step(3);
    m.pool->ReturnToPool(thing);
    // The 0.5 s interval runs out during this wait and brings the object out again. That takes a
    // timed spawn, hence level 12: below the start level the object would stay in the pool.
    w.StepSeconds(0.6f);
    ASSERT_TRUE(thing->activeInHierarchy());
    // It drops from its point: none of the old sideways motion, only what gravity gave it since.
    const Vec3 v = thing->GetComponent<RigidBody>()->Velocity();
    EXPECT_NEAR(v.x, 0, 0.05f);
    EXPECT_NEAR(v.z, 0, 0.05f);
    EXPECT_LT(v.y, 0.f);
    EXPECT_NEAR(thing->transform()->Position().x, m.points[0]->Position().x, 0.05f);
    EXPECT_NEAR(thing->transform()->Position().z, m.points[0]->Position().z, 0.05f);
    MyGameManager::CurLevelNum = 0;
}

// The part of a name after the % decides what happens to it. physics makes a loose prop with a
// body and a convex collider, billboard switches the collider off, and water does the same and
// also stops the shadow. Rock has no such ending and must come through unchanged.
TEST(Track, NamedPartsBecomeLoosePropsOrLoseTheirColliders) {
    test::TestWorld w;
    GameObject* track = w.Create("Track");
    auto part = [&](const char* name) {
        GameObject* p = w.Create(name, track->transform());
        p->AddComponent<MeshCollider>([](MeshCollider& m) {
            std::vector<Vec3> v;
            // The three low bits of i choose the sign of x, y and z, which gives the eight corners
            // of a unit cube: i = 5 has bits 0 and 2 set and gives (0.5, -0.5, 0.5).
            for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
            m.SetMesh(v, {});
        });
        p->AddComponent<MeshRenderer>();
        return p;
    };
    GameObject* cone = part("Cone%physics");
    GameObject* sign = part("Sign%billboard");
    GameObject* pond = part("Pond%water");
    GameObject* rock = part("Rock");
    // Added after the parts, and checked without a step: the track goes through its children while
    // it is being added, so the parts must already be there.
    track->AddComponent<Track>();
    EXPECT_NE(cone->GetComponent<PhysicsObject>(), nullptr);
    EXPECT_NE(cone->GetComponent<RigidBody>(), nullptr);
    EXPECT_TRUE(cone->GetComponent<MeshCollider>()->convex);
    EXPECT_FALSE(sign->GetComponent<MeshCollider>()->enabled());
    EXPECT_FALSE(pond->GetComponent<MeshCollider>()->enabled());
    EXPECT_FALSE(pond->GetComponent<MeshRenderer>()->castShadows);
    EXPECT_TRUE(rock->GetComponent<MeshCollider>()->enabled());
    EXPECT_EQ(rock->GetComponent<PhysicsObject>(), nullptr);
}

// The test adds no RigidBody itself; the one read at the end comes with PhysicsObject. The layer
// is checked right after the hit, before any step, so the change may not wait for a frame.
TEST(PhysicsObject, AHitSendsThePropFlyingAndOutOfTheGroundRays) {
    test::TestWorld w;
    MakeGround(w);
    GameObject* cone = w.Create("Cone");
    cone->transform()->SetPosition({0, 0.5f, 0});
    cone->AddComponent<BoxCollider>();
    auto* prop = cone->AddComponent<PhysicsObject>();
    w.Step(5);
    prop->Hit({0, 0, 10});
    EXPECT_EQ(cone->layer, Physics::IgnoreRaycastLayer);
    RaycastHit hit;
    w.Step();
    // The ray starts 5 above the prop and is 10 long, so it would meet the prop first if the layer
    // did not hide it. It may still reach the ground below, which is why a hit on something else
    // is accepted.
    const bool hitSomething = Physics::Raycast(cone->transform()->Position() + Vec3(0, 5, 0), Vector3::down, hit, 10.f);
    EXPECT_TRUE(!hitSomething || hit.collider->gameObject() != cone);  // the rays look through it
    w.Step();
    // With the force acting for one 0.02 s step, a hit of 10 gives between 10 × 30 × 0.02 = 6 and
    // 10 × 59 × 0.02 = 11.8 units a second. A skew of 15 degrees takes the lower figure to about
    // 5.8, so the bounds 5 and 15 leave some room on both sides.
    const Vec3 v = cone->GetComponent<RigidBody>()->Velocity();
    // Force × [30, 59] on 1 kg, along the hit and skewed by up to 15 degrees: flying off, not creeping.
    EXPECT_GT(v.z, 5.f);
    EXPECT_LT(v.z, 15.f);
}

}  // namespace
}  // namespace isle
