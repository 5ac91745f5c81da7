#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixtures.h"
#include "physics/BulletAllocator.h"

namespace isle::test {
namespace {

// p(t) = p0 + v t + ½ g t², checked after every frame of a 1.5 s flight.
TEST(Motion, LaunchedBodyFollowsTheBallisticArc) {
    struct Case {
        const char* name;
        Vec3 gravity;
        bool fromHand;  // kinematic, carried, then released as a thrower lets a weapon go
        bool onArrival = false;  // given its velocity while kinematic, released the frame it appears
    };
    for (const Case& c : {Case{"from rest", {0, -9.81f, 0}, false}, Case{"released from a hand", {0, -9.81f, 0}, true},
                          Case{"stronger gravity", {0, -20, 0}, false},
                          Case{"released on arrival", {0, -9.81f, 0}, true, true}}) {
        SCOPED_TRACE(c.name);
        EngineWorld w;
        Physics::SetGravity(c.gravity);
        GameObject* weapon = MakeBall(w, "Weapon", {0, 1, 0}, 0.1f, c.fromHand ? Kind::Kinematic : Kind::Dynamic);
        weapon->GetComponent<RigidBody>()->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        Vec3 v{3, 8, 2};
        if (c.onArrival) {
            Body(weapon).SetVelocity(v);
            Body(weapon).SetKinematic(false);
        } else if (c.fromHand) {
            for (int i = 0; i < 10; ++i) {
                weapon->transform()->SetPosition({0, 1 + 0.05f * i, 0});
                w.Step();
            }
            Body(weapon).SetKinematic(false);
        } else {
            w.Step(3);
        }
        Vec3 p0 = weapon->transform()->Position();
        if (!c.onArrival) Body(weapon).SetVelocity(v);
        float t0 = PhysicsTime(w);
        float worst = 0;
        for (int frame = 0; frame < 90; ++frame) {
            w.Step();
            float t = PhysicsTime(w) - t0;
            Vec3 expected = p0 + v * t + 0.5f * c.gravity * t * t;
            worst = std::max(worst, glm::length(weapon->transform()->Position() - expected));
            ASSERT_FALSE(Body(weapon).IsSleeping());
        }
        EXPECT_LT(worst, 2e-3f);
        float t = PhysicsTime(w) - t0;
        EXPECT_NEAR(glm::length(Body(weapon).Velocity() - (v + c.gravity * t)), 0, 1e-3f);
    }
}

TEST(Motion, DragSlowsAndGravityOffFloats) {
    EngineWorld w;
    GameObject* plain = MakeBall(w, "Plain", {0, 0, 0}, 0.1f, Kind::Dynamic);
    GameObject* draggy = MakeBall(w, "Draggy", {0, 0, 5}, 0.1f, Kind::Dynamic);
    GameObject* floating = MakeBall(w, "Floating", {0, 0, 10}, 0.1f, Kind::Dynamic);
    Body(draggy).drag = 2;
    Body(floating).SetUseGravity(false);
    for (GameObject* go : {plain, draggy, floating}) Body(go).SetVelocity({4, 0, 0});
    w.StepSeconds(1);
    EXPECT_NEAR(plain->transform()->Position().x, 4, 0.1f);
    // About e^(-2 t): the speed falls to near 0.54 in a second.
    EXPECT_NEAR(Body(draggy).Velocity().x, 4 * std::exp(-2.f), 0.1f);
    EXPECT_NEAR(floating->transform()->Position().y, 0, 1e-4f);
    EXPECT_NEAR(plain->transform()->Position().y, -0.5f * 9.81f, 0.1f);
}

TEST(Motion, ForceModesChangeVelocityAsTheyShould) {
    struct Case {
        ForceMode mode;
        Vec3 after;  // velocity after one physics step, mass 2, gravity off
    };
    for (const Case& c : {Case{ForceMode::Force, {0.04f, 0, 0}}, Case{ForceMode::Acceleration, {0.08f, 0, 0}},
                          Case{ForceMode::Impulse, {2, 0, 0}}, Case{ForceMode::VelocityChange, {4, 0, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        EngineWorld w;
        GameObject* go = MakeBall(w, "Ball", {0, 0, 0}, 0.5f, Kind::Dynamic);
        Body(go).mass = 2;
        Body(go).SetUseGravity(false);
        w.Step();
        int64_t steps = w->time().physicsStepCount;
        Body(go).AddForce({4, 0, 0}, c.mode);
        while (w->time().physicsStepCount == steps) w.Step();
        EXPECT_NEAR(glm::length(Body(go).Velocity() - c.after), 0, 1e-4f) << Body(go).Velocity().x;
    }
}

TEST(Motion, KinematicAndFrozenBodiesHoldWhereTheyArePut) {
    EngineWorld w;
    GameObject* held = MakeBall(w, "Held", {0, 5, 0}, 0.5f, Kind::Kinematic);
    GameObject* rail = MakeBall(w, "Rail", {5, 5, 0}, 0.5f, Kind::Dynamic);
    Body(rail).SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    Body(held).AddForce({100, 0, 0}, ForceMode::Impulse);
    Body(rail).AddForce({2, 0, 0}, ForceMode::VelocityChange);
    w.StepSeconds(1);
    EXPECT_EQ(held->transform()->Position(), Vec3(0, 5, 0));
    EXPECT_NEAR(rail->transform()->Position().y, 5, 1e-4f);
    EXPECT_NEAR(rail->transform()->Position().x, 7, 0.05f);

    // A move request lands at the next physics step, not before.
    Body(held).MovePosition({1, 5, 0});
    EXPECT_EQ(held->transform()->Position(), Vec3(0, 5, 0));
    w.Step(2);
    EXPECT_EQ(held->transform()->Position(), Vec3(1, 5, 0));
}

TEST(Motion, ExplosionFallsOffWithDistanceAndStopsAtItsRadius) {
    EngineWorld w;
    const float radius = 4;
    std::vector<GameObject*> balls;
    for (float d : {1.f, 2.f, 3.f, 5.f}) {
        GameObject* b = MakeBall(w, "Ball", {d, 0, 0}, 0.1f, Kind::Dynamic);
        Body(b).SetUseGravity(false);
        balls.push_back(b);
    }
    w.Step(2);
    for (GameObject* b : balls) Body(b).AddExplosionForce(10, {0, 0, 0}, radius, 0, ForceMode::Impulse);

    for (GameObject* b : balls) {
        float nearest = b->transform()->Position().x - 0.1f;
        float expected = nearest > radius ? 0 : 10 * (1 - nearest / radius);
        Vec3 v = Body(b).Velocity();
        EXPECT_NEAR(v.x, expected, 0.05f) << "at " << b->transform()->Position().x;
        EXPECT_NEAR(v.y, 0, 1e-4f);
    }

    // The upward modifier lifts a body level with the blast.
    GameObject* lifted = MakeBall(w, "Lifted", {2, 0, 5}, 0.1f, Kind::Dynamic);
    Body(lifted).SetUseGravity(false);
    w.Step();
    Body(lifted).AddExplosionForce(10, {0, 0, 5}, radius, 1, ForceMode::Impulse);
    EXPECT_GT(Body(lifted).Velocity().y, 2);
    EXPECT_GT(Body(lifted).Velocity().x, 2);
}

}  // namespace
}  // namespace isle::test

namespace isle::test {
namespace {

TEST(Motion, KinematicMoverPushesWhatItMeetsButAJumpPushesNothing) {
    EngineWorld w;
    MakeBox(w, "Ground", {0, -0.5f, 0}, {40, 1, 40}, Kind::Static);
    GameObject* crate = MakeBox(w, "Crate", {0, 0.5f, 0}, {1, 1, 1}, Kind::Dynamic);
    GameObject* paddle = MakeBox(w, "Paddle", {-2, 0.5f, 0}, {0.5f, 1, 2}, Kind::Kinematic);
    w.StepSeconds(0.5f);

    // Pushed along at 2 m/s for a second, the crate ends up in front of the paddle.
    for (int step = 0; step < 60; ++step) {
        Body(paddle).MovePosition(paddle->transform()->Position() + Vec3(2 / 60.f, 0, 0));
        w.Step();
    }
    float pushedTo = crate->transform()->Position().x;
    EXPECT_GT(pushedTo, paddle->transform()->Position().x + 0.7f);
    EXPECT_GT(pushedTo, 0.3f);
    EXPECT_THAT(Log(crate).lines, ::testing::Contains("CollisionEnter:Paddle"));

    // Put back at its start in one go (as the pool does), it flings nothing it lands beside.
    w.StepSeconds(1);
    float rest = crate->transform()->Position().x;
    paddle->transform()->SetPosition({rest - 10, 0.5f, 0});
    w.Step(2);
    paddle->transform()->SetPosition({rest - 0.74f, 0.5f, 0});  // just touching
    w.StepSeconds(1);
    EXPECT_LT(std::abs(crate->transform()->Position().x - rest), 0.05f);
}

TEST(Motion, ConcaveMeshOnAMovingBodyIsReported) {
    EngineWorld w;
    GameObject* go = w.Create("Rock");
    go->AddComponent<RigidBody>();
    go->AddComponent<MeshCollider>([](MeshCollider& m) { m.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}); });
    w.Step(2);
    EXPECT_TRUE(w.Logged("MeshCollider on Rock moves with a dynamic body but is not convex: it follows the body "
                         "and takes no part in its collisions"));
}

}  // namespace
}  // namespace isle::test

namespace isle::test {
namespace {

// An aim out of reach gives a launch speed that is not a number; the throw must not poison the world.
TEST(Motion, ValuesThatAreNotNumbersAreRefusedAndTheWorldPlaysOn) {
    EngineWorld w;
    MakeBox(w, "Ground", {0, -0.5f, 0}, {40, 1, 40}, Kind::Static);
    GameObject* weapon = MakeBall(w, "Weapon", {0, 3, 0}, 0.2f, Kind::Dynamic);
    Body(weapon).SetUseGravity(false);
    Body(weapon).SetVelocity({1, 0, 0});
    const float nan = std::nanf("");
    Body(weapon).SetVelocity({nan, 1, 0});
    Body(weapon).AddForce({0, kInfinity, 0}, ForceMode::Impulse);
    Body(weapon).AddExplosionForce(nan, {0, 0, 0}, 5);
    Body(weapon).MovePosition({0, nan, 0});
    w.StepSeconds(1);
    EXPECT_TRUE(w.Logged("RigidBody on Weapon: ignored a velocity that is not a finite number"));
    EXPECT_TRUE(w.Logged("RigidBody on Weapon: ignored a force that is not a finite number"));
    EXPECT_NEAR(weapon->transform()->Position().x, 1, 0.05f);
    EXPECT_NEAR(weapon->transform()->Position().y, 3, 1e-3f);

    // A transform set to nonsense is not followed; queries still answer.
    GameObject* crate = MakeBox(w, "Crate", {5, 0.5f, 0}, {1, 1, 1}, Kind::Kinematic);
    w.Step(3);
    crate->transform()->SetPosition({nan, 0, 0});
    w.StepSeconds(0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), crate);
    EXPECT_FALSE(Physics::Raycast({nan, 5, 0}, {0, -1, 0}, hit));
    Collider* found[4];
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, nan, 0}, 1, found, 4), 0);
}

// Bodies knocked up and landing again, switched between kinematic and dynamic, and sent to the pool
// and back: once the pool has grown to what that play needs, Bullet takes nothing more from the heap.
TEST(Motion, SteadyPlayTakesNothingFromTheHeapForBullet) {
    EngineWorld w;
    MakeBox(w, "Ground", {0, -0.5f, 0}, {20, 1, 20}, Kind::Static);
    MakeBox(w, "Zone", {0, 1, 0}, {6, 2, 6}, Kind::Static, true);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 12; ++i) balls.push_back(MakeBall(w, "Ball", {i * 1.2f - 7, 0.5f, 0}, 0.5f, Kind::Dynamic));
    auto play = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            const int k = f / 20 % static_cast<int>(balls.size());
            if (f % 20 == 0) Body(balls[k]).AddForce({0, 5, 0}, ForceMode::VelocityChange);
            if (f % 60 == 10) Body(balls[(k + 3) % balls.size()]).SetKinematic(true);
            if (f % 60 == 30) Body(balls[(k + 3) % balls.size()]).SetKinematic(false);
            if (f % 90 == 40) balls[(k + 6) % balls.size()]->SetActive(false);
            if (f % 90 == 70) balls[(k + 6) % balls.size()]->SetActive(true);
            w.Step();
        }
    };
    play(1200);
    const BulletAllocations before = BulletAllocationCount();
    play(1200);
    const BulletAllocations after = BulletAllocationCount();
    EXPECT_GT(after.requests, before.requests);  // Bullet does allocate, through the pool
    EXPECT_EQ(after.fromHeap, before.fromHeap);
}

// A body switched between kinematic and dynamic, and an object sent to the pool and back, keep their
// Bullet body and shapes; each time it is let go it falls and lands on the ground again.
TEST(Motion, SwitchedAndPooledBodiesKeepTheirBulletObjectsAndStillLand) {
    EngineWorld w;
    MakeBox(w, "Ground", {0, -0.5f, 0}, {20, 1, 20}, Kind::Static);
    GameObject* crate = MakeBox(w, "Crate", {0, 3, 0}, {1, 1, 1}, Kind::Kinematic);
    MakeBox(w, "Lid", {0, 3.6f, 0}, {1, 0.2f, 1}, Kind::Static, false, crate->transform());
    MakeBox(w, "Sensor", {0, 3, 0}, {1.2f, 1.2f, 1.2f}, Kind::Static, true, crate->transform());
    PhysicsWorld& physics = w->GetSystem<PhysicsWorld>();
    w.StepSeconds(0.1f);
    const PhysicsWorld::Stats built = physics.BuildStats();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        crate->transform()->SetPosition({0, 3, 0});
        w.Step();
        Log(crate).lines.clear();
        Body(crate).SetKinematic(false);
        w.StepSeconds(1.5f);
        EXPECT_THAT(Log(crate).lines, ::testing::Contains("CollisionEnter:Ground"));
        EXPECT_NEAR(crate->transform()->Position().y, 0.5f, 0.05f);
        Body(crate).SetKinematic(true);
        crate->SetActive(false);
        w.Step();
        crate->SetActive(true);
        w.Step();
    }
    EXPECT_EQ(built.bodiesMade, 1);
    EXPECT_EQ(physics.BuildStats().bodiesMade, built.bodiesMade);
    EXPECT_EQ(physics.BuildStats().shapesMade, built.shapesMade);
}

}  // namespace
}  // namespace isle::test
