// The weapon in the physics world: the aimed throw lands on the cursor, the player's throw clears
// the thrower before it touches anything, a computer's throw is one push, and weapons go back to
// the pool after they struck something.

#include <cmath>

#include "CombatFixture.h"
#include "game/combat/ProjectileMath.h"
#include "game/enemies/RagdollScript.h"

namespace isle::test {
namespace {

// Counts the contacts its object is told about.
class ContactProbe : public Component {
public:
    // Collisions and triggers are counted apart, but tests add the two, so a contact of either
    // kind is noticed.
    int collisions = 0;
    int triggers = 0;
    // Stays at -1 until the first contact, so a frame number of 0 can still be a real one.
    int64_t firstFrame = -1;
    void OnCollisionEnter(const Collision&) override { Note(); ++collisions; }
    void OnTriggerEnter(Collider*) override { Note(); ++triggers; }

private:
    // Called by both contact handlers. The test below zero keeps the frame of the first contact;
    // later ones raise a counter but leave the frame as it is.
    void Note() {
        if (firstFrame < 0) firstFrame = world().time().frameCount;
    }
};

class WeaponFlight : public CombatFixture {
protected:
    // A player aiming at `cursor` throws once; the weapon that has just left the hand, or none.
    WeaponScript* ThrowAt(GameObject* cursor, ThrowController*& player) {
        player = MakePlayer([&](ThrowController& t) { t.targetCursor = cursor->transform(); });
        w.Step();
        GameEvent::Trigger("SectionStart");
        w.StepSeconds(0.5f);
        Throw();
        // Waits 0.02 s past the moment of release, so the weapon is out of the hand but has hardly
        // flown. The result may be null, so callers assert on it before they use it.
        w.StepSeconds(kThrowRelease + 0.02f);
        return player->weaponScript.Get();
    }

    // Steps until the body, falling, crosses height `y`; where it crossed, interpolated between steps.
    Vec3 CrossingAt(RigidBody* rb, float y, float maxSeconds = 5) {
        // Works from pairs of neighbouring steps: the body must be at or above `y` before the
        // step, below it after, and moving down. With y = 0, a step from 0.1 to -0.3 gives t = 0.1
        // / 0.4 = 0.25, a quarter of the way along. The divisor cannot be zero, since the first
        // height is at least `y` and the second is less.
        Vec3 prev = rb->Position();
        // The limit is turned into frames at 60 a second: the default 5 s is 300 steps.
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            w.Step();
            const Vec3 cur = rb->Position();
            if (prev.y >= y && cur.y < y && rb->Velocity().y < 0) {
                const float t = (prev.y - y) / (prev.y - cur.y);
                return prev + (cur - prev) * t;
            }
            prev = cur;
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so a position
        // still has to be returned.
        ADD_FAILURE() << "never came down through " << y;
        return prev;
    }
};

TEST_F(WeaponFlight, TheAimedThrowLandsOnTheCursor) {
    // The targets lie level with the ground origin, 1.5 below it, 1 above it and close by, so both
    // the distance and the height term of the aim are exercised.
    for (Vec3 target : {Vec3{0, 0, 10}, Vec3{3, -1.5f, 8}, Vec3{-4, 1, 12}, Vec3{6, 0, 4}}) {
        SCOPED_TRACE(testing::Message() << target.x << "," << target.y << "," << target.z);
        auto* cursor = w.Create("Cursor");
        cursor->transform()->SetPosition(target);
        ThrowController* p = nullptr;
        WeaponScript* thrown = ThrowAt(cursor, p);
        ASSERT_TRUE(thrown && thrown->activated);
        // The expected speed is worked out apart from the weapon: the distance is horizontal, with
        // both heights set to 0, and the drop is the start height minus the target's. For the
        // target at y = -1.5 the drop is 1.5 larger than for one at 0.
        const float aimed = ProjectileMath::LaunchSpeed(
            glm::length(Vec3{target.x, 0, target.z} - Vec3{p->dotStartPoit->Position().x, 0,
                                                           p->dotStartPoit->Position().z}),
            p->dotStartPoit->Position().y - target.y, 9.81f, 45 * kDeg2Rad);
        EXPECT_NEAR(thrown->currentSpeed, aimed, 1e-3f);

        // The landing point is read where the fall passes the cursor's own height, so raised and
        // sunken targets are measured alike. The 0.25 leaves room for the difference between
        // stepped flight and the formula.
        const Vec3 landed = CrossingAt(thrown->body(), target.y);
        EXPECT_NEAR(landed.x, target.x, 0.25f);
        EXPECT_NEAR(landed.z, target.z, 0.25f);
        // The same world serves the next target, so the player, the cursor and the weapon in
        // flight must be gone before another player is made.
        w.world().DestroyImmediate(p->gameObject());
        w.world().DestroyImmediate(cursor);
        pool->DisableAll();
    }
}

TEST_F(WeaponFlight, ThePlayersWeaponTouchesNothingForTheFirstFifteenHundredths) {
    auto* cursor = w.Create("Cursor");
    // Over level ground a 45 degree throw of 20 needs about sqrt(20 × 9.81) = 14 units/s, some 9.9
    // of them forward. In 0.15 s that covers about 1.5: beyond the near wall at 1 and well short
    // of the far one at 6.
    cursor->transform()->SetPosition({0, 0, 20});
    MakePlayer([&](ThrowController& t) { t.targetCursor = cursor->transform(); });
    // Walls across the flight: the near one is passed within 0.15 s, the far one later.
    auto* nearWall = MakeBox("Near", "Untagged", {0, 2, 1.0f}, {6, 6, 0.2f}, false);
    auto* farWall = MakeBox("Far", "Untagged", {0, 2, 6}, {6, 8, 0.2f}, false);
    auto* nearProbe = nearWall->AddComponent<ContactProbe>();
    auto* farProbe = farWall->AddComponent<ContactProbe>();
    w.Step();
    GameEvent::Trigger("SectionStart");
    w.StepSeconds(0.5f);
    Throw();
    w.StepSeconds(1.0f);
    EXPECT_EQ(nearProbe->collisions + nearProbe->triggers, 0);
    // The far wall is the control: without a contact there, a silent near wall would prove
    // nothing, since the weapon might have missed both.
    EXPECT_GT(farProbe->collisions + farProbe->triggers, 0);
}

TEST_F(WeaponFlight, AComputersThrowIsOnePushInTheWeaponsFrame) {
    // The expected change is the push times the step: (0, 90, 20) × 0.02 = (0, 1.8, 0.4). A yaw of
    // 90 turns the weapon's own +z to the world's +x, so the 0.4 moves from z to x while the
    // upward part stays.
    struct Case {
        float yaw;
        Vec3 expectedDv;  // world velocity change over one 0.02 s step, gravity left out
    };
    // dir (0, 5, 10), firingAngle 45, minVelocity raised to 2: push (0, 45, 10) × 2 = (0, 90, 20).
    for (Case c : {Case{0, {0, 1.8f, 0.4f}}, Case{90, {0.4f, 1.8f, 0}}}) {
        SCOPED_TRACE(c.yaw);
        auto* go = pool->GetPooledObjectByName("Weapon1");
        ASSERT_TRUE(go);
        go->transform()->SetPosition({0, 50, 0});
        go->transform()->SetRotation(math::Euler(0, c.yaw, 0));
        go->SetActive(true);
        auto* ws = go->GetComponent<WeaponScript>();
        // The starting value is pinned to 1 so that the check after SetForce shows a real reset
        // from 2.
        ASSERT_EQ(ws->minVelocity, 1);
        ws->minVelocity = 2;
        w.Step();
        // Physics steps last 0.02 s and frames 1/60 s, so a frame may hold no physics step at all.
        // The loops below therefore wait for this counter to move rather than count frames.
        const int64_t steps = w->time().physicsStepCount;
        ws->SetForce({0, 5, 10}, 0);
        EXPECT_EQ(ws->minVelocity, 1) << "back at the designer's value";
        while (w->time().physicsStepCount == steps) w.Step();
        // A second step would add another share of gravity and spoil the comparison.
        ASSERT_EQ(w->time().physicsStepCount, steps + 1);
        // Subtracting one step of gravity, -0.1962 in y, leaves the push alone. The body was
        // already falling before SetForce, if only a little, so nothing but this one step may
        // separate the readings.
        const Vec3 dv = ws->body()->Velocity() - Vec3{0, -9.81f * 0.02f, 0};
        EXPECT_NEAR(dv.x, c.expectedDv.x, 1e-3f);
        EXPECT_NEAR(dv.y, c.expectedDv.y, 1e-3f);
        EXPECT_NEAR(dv.z, c.expectedDv.z, 1e-3f);
        EXPECT_TRUE(ws->body()->DetectCollisions()) << "a computer's weapon touches at once";
        // The push lasts one step only: afterwards only gravity acts.
        const Vec3 v1 = ws->body()->Velocity();
        // Same wait as before, for one further step: the vertical speed may now drop by 0.1962 and
        // no more, which a push still acting would not allow.
        const int64_t s1 = w->time().physicsStepCount;
        while (w->time().physicsStepCount == s1) w.Step();
        EXPECT_NEAR(ws->body()->Velocity().y, v1.y - 9.81f * 0.02f, 1e-3f);
        pool->ReturnToPool(go);
    }
}

TEST_F(WeaponFlight, WeaponsThatStruckSomethingGoBackToThePool) {
    // The entry is added to the pool's list by the test itself, so that the lookup by name below
    // has a weapon to find.
    pool->itemsToPool.push_back({MakeWeaponPrefab("Boomerang", true), 1, true, true});
    auto* ground = MakeGround();
    auto* probe = ground->AddComponent<ContactProbe>();
    auto* go = pool->GetPooledObjectByName("Boomerang");
    ASSERT_TRUE(go);
    go->transform()->SetPosition({0, 1, 0});
    go->SetActive(true);
    auto* ws = go->GetComponent<WeaponScript>();
    ws->SetForce({0, 0, 0}, -1);  // a drop: a small downward push, collisions on
    // Gives the drop up to 120 frames, 2 s, and stops at the first contact so little of the
    // waiting time is used up.
    for (int i = 0; i < 120 && probe->collisions == 0; ++i) w.Step();
    ASSERT_GT(probe->collisions, 0);
    const int64_t hitFrame = probe->firstFrame;
    // The wait is measured from the hit, not from the present frame: 170 frames are about 2.83 s,
    // just under 3. The 20 steps that follow make it 190, about 3.17 s, so the two checks close in
    // on the return from both sides.
    w.Step(static_cast<int>(hitFrame + 170 - w->time().frameCount));
    EXPECT_TRUE(go->activeInHierarchy()) << "still lying there 2.8 s after the bounce";
    w.Step(20);
    EXPECT_FALSE(go->activeInHierarchy()) << "back in the pool 3 s after it";
    // Going back also clears the flight: the weapon is no longer active as a projectile and its
    // body no longer obeys physics.
    EXPECT_FALSE(ws->activated);
    EXPECT_TRUE(ws->body()->IsKinematic());
}

TEST_F(WeaponFlight, AWeaponThatStrikesABoneSticksInItAndTheEnemyGoesDown) {
    // An enemy of one bone, standing 8 ahead; its root carries the tag the weapon sticks to.
    GameObject* enemy = nullptr;
    GameObject* bone = nullptr;
    RagdollScript* ragdoll = nullptr;
    {
        World::BuildScope scope(w.world());
        enemy = w.Create("Enemy");
        enemy->tag = "Enemy";
        enemy->transform()->SetPosition({0, 0, 8});
        bone = w.Create("Spine", enemy->transform());
        bone->tag = "RagDoll";
        bone->transform()->SetLocalPosition({0, 1.5f, 0});
        bone->AddComponent<RigidBody>([](RigidBody& rb) { rb.mass = 1; });
        // The box is 3 high around a bone at height 1.5, so it reaches from 0 to 3, and the cursor
        // below is set at its centre.
        bone->AddComponent<BoxCollider>([](BoxCollider& c) { c.size = {1.5f, 3, 0.6f}; });
        ragdoll = enemy->AddComponent<RagdollScript>([&](RagdollScript& r) {
            r.parentRagdoll = bone->transform();
            r.upForce = 2;
        });
    }
    auto* cursor = w.Create("Cursor");
    cursor->transform()->SetPosition({0, 1.5f, 8});
    ThrowController* p = nullptr;
    WeaponScript* thrown = ThrowAt(cursor, p);
    ASSERT_TRUE(thrown && thrown->activated);
    // ThrowAt returns with the weapon just released, so these 120 frames cover the rest of the
    // flight, 2 s at most.
    for (int i = 0; i < 120 && !thrown->stopIt; ++i) w.Step();

    ASSERT_TRUE(thrown->stopIt) << "stuck";
    // The weapon hangs on the bone it struck, not on the tagged root, so it follows that bone as
    // it falls.
    EXPECT_EQ(thrown->transform()->Parent(), bone->transform());
    EXPECT_TRUE(thrown->body()->IsKinematic());
    EXPECT_TRUE(ragdoll->GotAimed);
    EXPECT_EQ(w.events().Count("RAGDOLLDOWN", "Enemy"), 1);
    // Thrown along the thrower's facing (+z), lifted by upForce: (0, 2, 1) × 50 on a bone of mass 1.
    EXPECT_NEAR(ragdoll->ForceDirection().x, 0, 1e-3f);
    EXPECT_NEAR(ragdoll->ForceDirection().y, 2, 1e-3f);
    EXPECT_NEAR(ragdoll->ForceDirection().z, 1, 1e-3f);
    // Both positions are taken before the bone moves: the weapon's relative to its parent, the
    // bone's in the world.
    const Vec3 local = thrown->transform()->LocalPosition();
    const Vec3 boneAt = bone->transform()->Position();
    w.Step(3);
    // At 50 units/s forward, three frames carry the bone about 2.5, comfortably more than the 1
    // asked for.
    EXPECT_GT(bone->transform()->Position().z, boneAt.z + 1) << "the bone flew off";
    EXPECT_LT(glm::length(thrown->transform()->LocalPosition() - local), 1e-4f) << "and the weapon with it";
}

TEST_F(WeaponFlight, AStuckWeaponStaysInItsBoneWhenAnotherWeaponStrikesIt) {
    auto* enemy = w.Create("Enemy");
    enemy->tag = "Enemy";
    // The bone itself is given no tag; just its root is an "Enemy", so the weapon has to look up
    // the hierarchy to know what it struck.
    auto* bone = w.Create("Bone", enemy->transform());
    auto* boneCollider = bone->AddComponent<BoxCollider>();
    auto take = [&](const char* name) {
        GameObject* go = pool->GetPooledObjectByName(name);
        go->SetActive(true);
        return go->GetComponent<WeaponScript>();
    };
    WeaponScript* first = take("Weapon1");
    WeaponScript* second = take("Weapon2");
    // Calls the handler directly with nothing but the collider filled in, so the order of the
    // strikes is fixed and no physics step is needed.
    auto strike = [](WeaponScript* ws, Collider* other) {
        Collision c;
        c.collider = other;
        ws->OnCollisionEnter(c);
    };
    strike(first, boneCollider);
    ASSERT_EQ(first->transform()->Parent(), bone->transform());
    // The first weapon now hangs under the enemy, so the second, striking it, finds the same
    // tagged root above and takes the first weapon as its parent.
    strike(second, first->GetComponent<Collider>());
    EXPECT_EQ(second->transform()->Parent(), first->transform()) << "it went into the enemy, through the first";
    // The second weapon is now a child of the first. Sticking the first to it would close a loop
    // in the hierarchy, so a weapon already stuck must ignore the contact, as it must a repeated
    // one with its own bone.
    strike(first, second->GetComponent<Collider>());
    strike(first, boneCollider);
    EXPECT_EQ(first->transform()->Parent(), bone->transform());
    // An empty console shows that no odd parenting was even tried and complained of.
    EXPECT_TRUE(w.console().Entries().empty());
}

}  // namespace
}  // namespace isle::test
