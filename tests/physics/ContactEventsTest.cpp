/*
 * Builds a small physics world for each scenario, steps it, and compares the enter and exit lines
 * that objects logged with the lines expected. The usual path is to create boxes and balls, set up
 * bodies, layers or callbacks, step the world, then read Log(object).lines, or .enters for the
 * contact details. Lists are mostly matched exactly, so a repeated enter or a stray exit fails a
 * test just as a missing line does. Logs keep growing as the world steps, so a test with a second
 * phase either clears them first or expects the earlier lines too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "PhysicsFixtures.h"

namespace isle::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ContactEvents, BodyFallingOntoStaticBoxRaisesOneEnterOnEachSide) {
    EngineWorld w;
    GameObject* ground = MakeBox(w, "Ground", {0, 0, 0}, {10, 1, 10}, Kind::Static);
    GameObject* ball = MakeBall(w, "Ball", {0, 3, 0}, 0.5f, Kind::Dynamic);

    // The ball's lowest point starts at 2.5 and the ground's top is at 0.5, so it falls 2 m in
    // about 0.64 s. The rest of the two seconds lets it settle with its centre at 0.5 + 0.5 = 1.
    w.StepSeconds(2);

    EXPECT_THAT(Log(ball).lines, ElementsAre("CollisionEnter:Ground"));
    EXPECT_THAT(Log(ground).lines, ElementsAre("CollisionEnter:Ball"));
    EXPECT_NEAR(ball->transform()->Position().y, 1.0f, 0.03f);

    const Collision& onBall = Log(ball).enters[0];
    EXPECT_EQ(onBall.collider, ground->GetComponent<Collider>());
    // The other side is a static box with a collider but no body, so there is no rigidbody to
    // report and the transform is the ground's own.
    EXPECT_EQ(onBall.rigidbody, nullptr);
    EXPECT_EQ(onBall.transform, ground->transform());
    // Stops the test here if there are no contacts, because the checks below read contact 0.
    ASSERT_GT(onBall.contactCount, 0);
    EXPECT_GT(onBall.GetContact(0).normal.y, 0.99f);  // away from the ground, towards the ball
    EXPECT_NEAR(onBall.GetContact(0).point.y, 0.5f, 0.05f);
    EXPECT_EQ(onBall.GetContact(0).thisCollider, ball->GetComponent<Collider>());
    // Speed at impact, before the contact stopped it: it fell 2 m.
    EXPECT_NEAR(onBall.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.f), 0.2f);

    const Collision& onGround = Log(ground).enters[0];
    EXPECT_EQ(onGround.rigidbody, &Body(ball));
    EXPECT_EQ(onGround.gameObject, ball);
    EXPECT_LT(onGround.GetContact(0).normal.y, -0.99f);
    // Each side sees the other's velocity minus its own: the ball gets 0 - (-6.26) = +6.26 m/s and
    // the ground gets -6.26.
    EXPECT_NEAR(onGround.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-4f);
    // An index past the last contact yields a blank contact with null colliders instead of reading
    // out of bounds.
    EXPECT_EQ(onGround.GetContact(99).otherCollider, nullptr);
}

TEST(ContactEvents, ChildColliderReportsOnItsObjectAndOnTheBodysObject) {
    EngineWorld w;
    GameObject* ground = MakeBox(w, "Ground", {0, 0, 0}, {10, 1, 10}, Kind::Static);
    GameObject* body = w.Create("Crate");
    body->transform()->SetPosition({0, 3, 0});
    body->AddComponent<RigidBody>();
    body->AddComponent<ContactLog>();
    // Kind::Static gives the child a collider without a body of its own, so it becomes part of the
    // crate's body through its parent.
    GameObject* left = MakeBox(w, "Left", {-1, 3, 0}, {1, 1, 1}, Kind::Static, false, body->transform());
    GameObject* right = MakeBox(w, "Right", {1, 3, 0}, {1, 1, 1}, Kind::Static, false, body->transform());

    w.StepSeconds(2);

    EXPECT_THAT(Log(left).lines, ElementsAre("CollisionEnter:Ground"));
    EXPECT_THAT(Log(right).lines, ElementsAre("CollisionEnter:Ground"));
    // The crate's object has no collider itself but hears one line for each child collider that
    // lands, hence the same line twice.
    EXPECT_THAT(Log(body).lines, ElementsAre("CollisionEnter:Ground", "CollisionEnter:Ground"));
    // The sum leaves open which child the ground reports first.
    EXPECT_EQ(Log(ground).Count("CollisionEnter:Left") + Log(ground).Count("CollisionEnter:Right"), 2);
    EXPECT_EQ(left->GetComponent<Collider>()->AttachedRigidbody(), &Body(body));
    EXPECT_EQ(Log(ground).enters[0].rigidbody, &Body(body));
    // The two children rest level on the ground: the body did not tip.
    EXPECT_NEAR(left->transform()->Position().y, 1.0f, 0.03f);
    EXPECT_NEAR(right->transform()->Position().y, 1.0f, 0.03f);
}

// Which pairs report what, as a mover crosses a zone at x = 0.
struct PairCase {
    const char* name;
    Kind mover;
    bool moverTrigger;
    Kind zone;
    bool zoneTrigger;
    const char* enter;  // the line each side writes on entering, or nothing
    // Must be null exactly when enter is null: the test builds a std::string from both once enter
    // is set, and a string can't be built from null.
    const char* exit;
};

TEST(ContactEvents, PairRulesAsAMoverCrossesAZone) {
    // The rows spell out the rule: a pair with a trigger reports if at least one side has a body,
    // so two static objects stay silent even when one is moved. Two solids with no dynamic body
    // among them raise nothing either.
    const PairCase cases[] = {
        {"kinematic through static trigger", Kind::Kinematic, false, Kind::Static, true, "TriggerEnter", "TriggerExit"},
        {"kinematic through kinematic trigger", Kind::Kinematic, false, Kind::Kinematic, true, "TriggerEnter", "TriggerExit"},
        {"dynamic through static trigger", Kind::Dynamic, false, Kind::Static, true, "TriggerEnter", "TriggerExit"},
        {"kinematic trigger over static solid", Kind::Kinematic, true, Kind::Static, false, "TriggerEnter", "TriggerExit"},
        {"dynamic trigger through kinematic solid", Kind::Dynamic, true, Kind::Kinematic, false, "TriggerEnter", "TriggerExit"},
        {"kinematic through static solid", Kind::Kinematic, false, Kind::Static, false, nullptr, nullptr},
        {"kinematic through kinematic solid", Kind::Kinematic, false, Kind::Kinematic, false, nullptr, nullptr},
        {"moved static through static trigger", Kind::Static, false, Kind::Static, true, nullptr, nullptr},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld w;
        GameObject* zone = MakeBox(w, "Zone", {0, 0, 0}, {1, 2, 2}, c.zone, c.zoneTrigger);
        if (c.zone != Kind::Static) Body(zone).SetUseGravity(false);
        GameObject* mover = MakeBall(w, "Mover", {-3, 0, 0}, 0.25f, c.mover, c.moverTrigger);
        // A dynamic mover is carried by its velocity and the others are placed by hand each frame,
        // both at 6 m/s, so all cases cross the zone at the same pace.
        if (c.mover == Kind::Dynamic) {
            Body(mover).SetUseGravity(false);
            Body(mover).SetVelocity({6, 0, 0});
        }
        // At 0.1 m a frame the mover goes from -3 to about 5.9. Ball and zone overlap while |x| <
        // 0.5 + 0.25 = 0.75, roughly frames 23 to 37, so the enter and the exit both fall well
        // inside the run.
        for (int frame = 0; frame < 90; ++frame) {
            if (c.mover != Kind::Dynamic) mover->transform()->SetPosition({-3 + 6 * frame / 60.f, 0, 0});
            w.Step();
        }
        if (c.enter) {
            std::string e = c.enter, x = c.exit;
            EXPECT_THAT(Log(mover).lines, ElementsAre(e + ":Zone", x + ":Zone"));
            EXPECT_THAT(Log(zone).lines, ElementsAre(e + ":Mover", x + ":Mover"));
        } else {
            EXPECT_THAT(Log(mover).lines, IsEmpty());
            EXPECT_THAT(Log(zone).lines, IsEmpty());
        }
        // Nothing here pushes: triggers never do, and kinematic or static movers go where they are put.
        EXPECT_GT(mover->transform()->Position().x, 2.5f);
        EXPECT_NEAR(zone->transform()->Position().x, 0, 1e-4f);
    }
}

TEST(ContactEvents, BodyWithCollisionDetectionOffRaisesNothingAndPassesThrough) {
    EngineWorld w;
    GameObject* ground = MakeBox(w, "Ground", {0, 0, 0}, {10, 1, 10}, Kind::Static);
    GameObject* zone = MakeBox(w, "Zone", {0, 2, 0}, {2, 1, 2}, Kind::Static, true);
    GameObject* ball = MakeBall(w, "Ball", {0, 4, 0}, 0.5f, Kind::Dynamic);
    // A trigger child that belongs to the ball's body, to show that switching the body off
    // silences its children's colliders too.
    GameObject* child = MakeBox(w, "Blade", {0, 4, 0.5f}, {0.2f, 0.2f, 0.2f}, Kind::Static, true, ball->transform());
    Body(ball).SetDetectCollisions(false);

    w.StepSeconds(1.5f);

    for (GameObject* go : {ground, zone, ball, child}) EXPECT_THAT(Log(go).lines, IsEmpty()) << go->name;
    // Resting on the ground would leave the ball at y = 1, so only passing through it gets this
    // low; free fall covers about 11 m in 1.5 s.
    EXPECT_LT(ball->transform()->Position().y, -2.f);
    EXPECT_FALSE(Physics::Raycast({0, -3, -5}, {0, 0, 1}));

    // Switched back on, it lands on the next thing below.
    MakeBox(w, "Floor", {0, -8, 0}, {10, 1, 10}, Kind::Static);
    Body(ball).SetDetectCollisions(true);
    w.StepSeconds(2);
    // The log was not cleared, so the exact match also shows that nothing is raised late for the
    // ground and zone already passed.
    EXPECT_THAT(Log(ball).lines, ElementsAre("CollisionEnter:Floor"));
}

TEST(ContactEvents, DestroyingAnObjectDuringAContactNeitherCrashesNorReportsItAfterwards) {
    EngineWorld w;
    GameObject* ground = MakeBox(w, "Ground", {0, 0, 0}, {10, 1, 10}, Kind::Static);
    GameObject* ball = MakeBall(w, "Ball", {0, 2, 0}, 0.5f, Kind::Dynamic);
    GameObject* other = MakeBall(w, "Other", {3, 2, 0}, 0.5f, Kind::Dynamic);
    // Destroys the ball from inside its own contact callback, while the step's events are still
    // being handed out.
    Log(ball).react = [&](ContactLog& log, const std::string&) { log.world().Destroy(log.gameObject()); };
    // The ground switches the second ball off the moment it lands.
    Log(ground).react = [&](ContactLog&, const std::string& line) {
        if (line == "CollisionEnter:Other") other->SetActive(false);
    };

    w.StepSeconds(2);

    // Looked up by name because the ball pointer must not be used once the object is destroyed.
    EXPECT_EQ(w->Find("Ball"), nullptr);
    // Both balls fall from the same height and land together; the list pins the order, Ball first,
    // and shows that neither removal adds an exit line.
    EXPECT_THAT(Log(ground).lines, ElementsAre("CollisionEnter:Ball", "CollisionEnter:Other"));
    // Whoever heard first, the switched-off ball heard nothing after it was switched off.
    EXPECT_LE(Log(other).lines.size(), 1u);

    // Back on, it is a new arrival.
    Log(other).lines.clear();
    // Without this the ground's callback would switch the ball off again as soon as its new
    // landing is logged.
    Log(ground).react = nullptr;
    other->SetActive(true);
    w.StepSeconds(1);
    EXPECT_THAT(Log(other).lines, ElementsAre("CollisionEnter:Ground"));
    EXPECT_EQ(Log(ground).Count("CollisionExit:Ball"), 0);
    EXPECT_EQ(Log(ground).Count("CollisionExit:Other"), 0);
}

TEST(ContactEvents, RestingBodyWakesWhenItsSupportGoes) {
    EngineWorld w;
    GameObject* shelf = MakeBox(w, "Shelf", {0, 0, 0}, {2, 0.2f, 2}, Kind::Static);
    GameObject* ball = MakeBall(w, "Ball", {0, 1, 0}, 0.5f, Kind::Dynamic);
    w.StepSeconds(4);
    // The rest of the test means nothing unless the ball is asleep, so it stops here otherwise.
    ASSERT_TRUE(Body(ball).IsSleeping());
    float restY = ball->transform()->Position().y;

    shelf->SetActive(false);
    w.StepSeconds(1);

    // A ball still asleep would hang at restY; an awake one falls nearly 5 m in the second.
    EXPECT_LT(ball->transform()->Position().y, restY - 2);
    // Switching the shelf off ends the contact without a CollisionExit line.
    EXPECT_THAT(Log(ball).lines, ElementsAre("CollisionEnter:Shelf"));
}

}  // namespace
}  // namespace isle::test

namespace isle::test {
namespace {

// A throw at 40 m/s moves 0.8 m a step, far more than a thin bone or the blade's own trigger; it
// starts where no step lands it on the bone.
TEST(ContactEvents, FastContinuousBodyMeetsTheThinTriggersItCrosses) {
    struct Case {
        const char* name;
        bool bladeIsTrigger;
        bool boneIsTrigger;
    };
    for (const Case& c : {Case{"trigger blade through a bone", true, false}, Case{"solid blade through a thin trigger", false, true}}) {
        SCOPED_TRACE(c.name);
        EngineWorld w;
        GameObject* bone = MakeBox(w, "Bone", {0, 0, 0}, {0.1f, 2, 2}, Kind::Kinematic, c.boneIsTrigger);
        // The two overlap only while |x| < 0.05 + 0.05 = 0.1. From -4.37 in strides of 0.8 the
        // blade stands at -0.37 and then 0.43, so a test of end positions alone would never see
        // the bone.
        GameObject* blade = MakeBall(w, "Blade", {-4.37f, 0, 0}, 0.05f, Kind::Dynamic, c.bladeIsTrigger);
        Body(blade).SetUseGravity(false);
        Body(blade).SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
        Body(blade).SetVelocity({40, 0, 0});
        w.StepSeconds(0.5f);
        EXPECT_THAT(Log(blade).lines, ElementsAre("TriggerEnter:Bone", "TriggerExit:Bone"));
        EXPECT_THAT(Log(bone).lines, ElementsAre("TriggerEnter:Blade", "TriggerExit:Blade"));
        // Half a second at 40 m/s ends near 15.6, so the bone has not stopped the blade in either
        // case.
        EXPECT_GT(blade->transform()->Position().x, 10);
    }
}

}  // namespace
}  // namespace isle::test

namespace isle::test {
namespace {

// Pieces of a body come and go in either order and move between bodies as bodies come and go.
TEST(ContactEvents, CollidersFollowTheirBodiesAsPiecesComeAndGo) {
    EngineWorld w;
    GameObject* ground = MakeBox(w, "Ground", {0, 0, 0}, {20, 1, 20}, Kind::Static);
    GameObject* cart = w.Create("Cart");
    cart->transform()->SetPosition({0, 3, 0});
    cart->AddComponent<ContactLog>();
    GameObject* wheel = MakeBox(w, "Wheel", {0, 3, 0}, {1, 1, 1}, Kind::Static, false, cart->transform());
    GameObject* lamp = MakeBox(w, "Lamp", {0, 3.8f, 0}, {0.4f, 0.4f, 0.4f}, Kind::Static, false, cart->transform());
    // Added after its pieces: they join it.
    auto* body = cart->AddComponent<RigidBody>();
    w.StepSeconds(1.5f);
    EXPECT_EQ(wheel->GetComponent<Collider>()->AttachedRigidbody(), body);
    EXPECT_THAT(Log(cart).lines, ElementsAre("CollisionEnter:Ground"));

    // A piece taken off; then the body itself goes and its last piece is left standing, static.
    lamp->GetComponent<BoxCollider>()->SetEnabled(false);
    // Three frames last 0.05 s, more than two physics steps of 0.02 s, whereas a single frame may
    // run no step at all.
    w.Step(3);
    body->SetEnabled(false);
    w.Step(3);
    EXPECT_EQ(wheel->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // The lamp sits above the wheel and would stop this ray first, so hitting the wheel also shows
    // that the disabled lamp has left the world.
    EXPECT_EQ(hit.collider->gameObject(), wheel);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // Back on, it falls again from where it stands, with the lamp back on it.
    cart->transform()->SetPosition({0, 4, 0});
    // The lamp returns while the body is still off, so it has to be picked up when the body is
    // enabled; the second ray below checks that it was.
    lamp->GetComponent<BoxCollider>()->SetEnabled(true);
    body->SetEnabled(true);
    w.StepSeconds(1.5f);
    EXPECT_NEAR(wheel->transform()->Position().y, 1, 0.05f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), lamp);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_GE(Log(ground).Count("CollisionEnter:Wheel"), 1);
}

}  // namespace
}  // namespace isle::test

namespace isle::test {
namespace {

TEST(ContactEvents, SlidingAndRollingKeepOneContact) {
    for (bool ball : {false, true}) {
        SCOPED_TRACE(ball ? "rolling ball" : "sliding crate");
        EngineWorld w;
        MakeBox(w, "Ground", {0, -0.5f, 0}, {60, 1, 60}, Kind::Static);
        GameObject* mover = ball ? MakeBall(w, "Mover", {0, 0.5f, 0}, 0.5f, Kind::Dynamic)
                                 : MakeBox(w, "Mover", {0, 0.5f, 0}, {1, 1, 1}, Kind::Dynamic);
        // Lets the mover, which starts exactly on the ground's surface, log its one enter before
        // it is set moving.
        w.Step(3);
        Body(mover).SetVelocity({6, 0, 2});
        w.StepSeconds(3);
        // Contact points change all the way along, yet a contact that was dropped and found again
        // would add lines. The mover covers at most 18 m of x, so it can't run off the ground,
        // which reaches 30 m each way.
        EXPECT_THAT(Log(mover).lines, ElementsAre("CollisionEnter:Ground"));
        EXPECT_GT(mover->transform()->Position().x, 1);
    }
}

// Layers the content keeps apart raise nothing and pass through each other; every other pair, and
// the same pair once they meet again, behaves as before.
TEST(ContactEvents, LayersKeptApartRaiseNothingAndPassThrough) {
    EngineWorld w;
    constexpr int kBones = 9, kZones = 10, kAim = 8;
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kBones, kZones));  // everything meets by default
    Physics::IgnoreLayerCollision(kBones, kZones);
    // Asked with the layers swapped, since the setting belongs to the pair and not to an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kZones, kBones));
    // The loop includes kAim itself, which matters because Aim and Aimer share that layer and
    // overlap from the start.
    for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(kAim, layer);  // only ray-cast

    GameObject* zone = MakeBox(w, "Zone", {0, 2, 0}, {2, 1, 2}, Kind::Static, true);
    zone->layer = kZones;
    GameObject* floor = MakeBox(w, "Floor", {0, 0, 0}, {10, 1, 10}, Kind::Static);
    // The solid floor shares the zone's layer, so the one setting is tested on a collision as well
    // as on a trigger.
    floor->layer = kZones;
    GameObject* bone = MakeBall(w, "Bone", {0, 4, 0}, 0.3f, Kind::Dynamic);
    bone->layer = kBones;
    // Stays on its default layer and falls beside the zone, as the control that still lands on the
    // floor. It also drops through the Aim slab, whose silence its exact log confirms.
    GameObject* weapon = MakeBall(w, "Weapon", {3, 4, 0}, 0.3f, Kind::Dynamic);
    GameObject* aim = MakeBox(w, "Aim", {0, 0, 0}, {40, 40, 0.2f}, Kind::Static, true);
    aim->layer = kAim;
    GameObject* aimer = MakeBall(w, "Aimer", {0, 0, 0}, 0.3f, Kind::Kinematic);
    aimer->layer = kAim;

    w.StepSeconds(1.5f);
    EXPECT_THAT(Log(bone).lines, IsEmpty());
    EXPECT_LT(bone->transform()->Position().y, -2.f);  // through the zone and the floor
    EXPECT_THAT(Log(weapon).lines, ElementsAre("CollisionEnter:Floor"));
    EXPECT_THAT(Log(aimer).lines, IsEmpty());
    EXPECT_THAT(Log(aim).lines, IsEmpty());
    // Ray casts go by their own masks, whatever the matrix says.
    EXPECT_TRUE(Physics::Raycast({0, 10, -5}, {0, 0, 1}, 20, 1 << kAim));

    Physics::IgnoreLayerCollision(kBones, kZones, false);
    bone->transform()->SetPosition({0, 4, 0});
    // Clears the speed gained in the first fall, so the bone drops from rest again.
    Body(bone).SetVelocity({0, 0, 0});
    w.StepSeconds(1.5f);
    EXPECT_THAT(Log(bone).lines, ElementsAre("TriggerEnter:Zone", "TriggerExit:Zone", "CollisionEnter:Floor"));
}

// A trigger only asks whether the shapes overlap: each pair of shapes is seen just inside touching
// and not seen just outside it, turned shapes included.
TEST(ContactEvents, TriggerOverlapIsExactForEveryPairOfShapes) {
    struct ShapeCase {
        const char* name;
        // Has to match the collider that add creates, because the test places the mover by adding
        // two of these values.
        float halfAlongX;  // from the centre to the surface along x
        std::function<void(GameObject&, bool)> add;
    };
    const ShapeCase shapes[] = {
        {"ball", 0.5f, [](GameObject& go, bool t) { go.AddComponent<SphereCollider>([&](SphereCollider& s) { s.radius = 0.5f; s.isTrigger = t; }); }},
        {"box", 0.5f, [](GameObject& go, bool t) { go.AddComponent<BoxCollider>([&](BoxCollider& b) { b.isTrigger = t; }); }},
        {"turned box", std::sqrt(0.5f), [](GameObject& go, bool t) {
             // Turned 45 degrees about z, the unit box points a corner along x, so its reach is
             // half the diagonal, sqrt(0.5) or about 0.707, not 0.5.
             go.transform()->SetEulerAngles({0, 0, 45});
             go.AddComponent<BoxCollider>([&](BoxCollider& b) { b.isTrigger = t; });
         }},
        {"upright capsule", 0.3f, [](GameObject& go, bool t) {
             go.AddComponent<CapsuleCollider>([&](CapsuleCollider& c) { c.radius = 0.3f; c.height = 2; c.isTrigger = t; });
         }},
        {"lying capsule", 1.f, [](GameObject& go, bool t) {
             // Direction 0 lays the capsule along x. Its height of 2 includes the round ends, so
             // it reaches 1 from the centre.
             go.AddComponent<CapsuleCollider>([&](CapsuleCollider& c) { c.radius = 0.3f; c.height = 2; c.direction = 0; c.isTrigger = t; });
         }},
    };
    for (const ShapeCase& zoneShape : shapes)
        for (const ShapeCase& moverShape : shapes)
            for (float gap : {-0.02f, 0.02f}) {
                SCOPED_TRACE(std::string(moverShape.name) + " by a " + zoneShape.name + " zone, gap " + std::to_string(gap));
                EngineWorld w;
                GameObject* zone = w.Create("Zone");
                zoneShape.add(*zone, true);
                zone->AddComponent<ContactLog>();
                GameObject* mover = w.Create("Mover");
                // For a ball by a turned box the centres are 0.5 + 0.707 = 1.207 apart when
                // touching, so the gaps put them at 1.187 and 1.227.
                mover->transform()->SetPosition({zoneShape.halfAlongX + moverShape.halfAlongX + gap, 0, 0});
                // The zone has no body, and two static colliders report nothing, so the mover
                // needs one; being kinematic, it also stays exactly where it was put.
                mover->AddComponent<RigidBody>([](RigidBody& rb) { rb.SetKinematic(true); });
                moverShape.add(*mover, false);
                // Two frames, since one alone may pass without a physics step.
                w.Step();
                w.Step();
                if (gap < 0) EXPECT_THAT(Log(zone).lines, ElementsAre("TriggerEnter:Mover"));
                else EXPECT_THAT(Log(zone).lines, IsEmpty());
            }
}

}  // namespace
}  // namespace isle::test
