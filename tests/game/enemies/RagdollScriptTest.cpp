/*
 * Strikes ragdoll characters and checks the lives, bones, animator and events that result. Most
 * tests build a character with `MakeEnemy`, step the world once so that its start has run, then
 * call `ShootMe` with the transform of the struck bone. A strike that counts lowers `Lives`; the
 * one that brings it to zero sets `GotAimed`, switches the animator off and raises RAGDOLLDOWN
 * with the character's tag. Tests that measure a push let a few physics frames pass first, since
 * velocity is read from the body.
 */
#include <gtest/gtest.h>

#include "EnemyFixture.h"

namespace isle {
namespace {

using test::MakeEnemy;

// With three lives, strikes one and two leave 2 and 1: the bones turn dynamic, but the animator
// stays on and plays the hit. The third leaves 0 and takes the other path, with the animator off
// and no hit trigger.
TEST(RagdollScript, StandsKinematicThenEachStrikeTakesALifeAndTheLastSendsItDown) {
    test::TestWorld w;
    auto e = MakeEnemy(w, {0, 0, 0}, [](RagdollScript& r) { r.Lives = 3; });
    w.Step();
    EXPECT_TRUE(e.BonesKinematic());

    for (int strike = 1; strike <= 2; ++strike) {
        // No frame passes between strikes, so a trigger set by the previous one would still be set
        // and make the check below pass by itself.
        e.anim->ResetTrigger("Hit");
        e.ragdoll->ShootMe(e.spine->transform());
        EXPECT_TRUE(e.BonesDynamic()) << strike;
        EXPECT_TRUE(e.anim->IsTriggerSet("Hit")) << strike;
        EXPECT_TRUE(e.anim->enabled()) << strike;
        EXPECT_FALSE(e.ragdoll->GotAimed) << strike;
        EXPECT_EQ(w.events().Count("RAGDOLLDOWN"), 0) << strike;
    }
    e.anim->ResetTrigger("Hit");
    e.ragdoll->ShootMe(e.spine->transform());
    EXPECT_TRUE(e.ragdoll->GotAimed);
    EXPECT_FALSE(e.anim->enabled());
    EXPECT_FALSE(e.anim->IsTriggerSet("Hit"));
    EXPECT_EQ(w.events().Count("RAGDOLLDOWN", "Enemy"), 1);

    // Down: further strikes change nothing.
    e.ragdoll->ShootMe(e.hips->transform());
    // Lives stops at 0 and does not go negative on a strike after the fall.
    EXPECT_EQ(e.ragdoll->Lives, 0);
    EXPECT_EQ(w.events().Count("RAGDOLLDOWN"), 1);
}

// A weapon or a blast meeting several bones at once takes one life of a character with a grace.
TEST(RagdollScript, StrikesWithinTheGraceTakeNoFurtherLife) {
    test::TestWorld w;
    auto e = MakeEnemy(w, {0, 0, 0}, [](RagdollScript& r) {
        r.Lives = 3;
        r.livesGrace = 0.4f;
    });
    w.Step();
    e.ragdoll->ShootMe(e.spine->transform());
    e.ragdoll->ShootMe(e.hips->transform());  // the same throw's second bone
    EXPECT_EQ(e.ragdoll->Lives, 2);
    w.StepSeconds(0.3f);
    // At 0.3 s the grace of 0.4 s still holds, so this strike is ignored. It must not renew the
    // grace either: if it did, the next strike at 0.5 s would fall inside a window lasting until
    // 0.7 s.
    e.ragdoll->ShootMe(e.hips->transform());
    EXPECT_EQ(e.ragdoll->Lives, 2);
    w.StepSeconds(0.2f);
    // Now 0.5 s after the last strike that took a life, so this one counts and opens a new grace.
    e.ragdoll->ShootMe(e.hips->transform());
    EXPECT_EQ(e.ragdoll->Lives, 1);
    w.StepSeconds(0.5f);
    e.ragdoll->ShootMe(e.hips->transform());
    EXPECT_TRUE(e.ragdoll->GotAimed);
    EXPECT_EQ(w.events().Count("RAGDOLLDOWN", "Enemy"), 1);
}

// The lift is the force times `upForce`: 50 with 2 gives 100 upwards beside 50 forwards. Without a
// shooter the push is along the character's own backward direction, so a yaw of 90, facing +x,
// gives -50 on x, and `upForce` is left out altogether.
TEST(RagdollScript, StruckBoneIsPushedAlongTheShootersFacingOrBackwards) {
    struct Case {
        const char* what;
        bool withShooter;
        float shooterYaw, ownYaw, force, upForce;
        Vec3 velocity;  // mass 1, no gravity: the impulse itself
    };
    for (const Case& c : {Case{"shooter facing +z", true, 0, 180, 50, 2, {0, 100, 50}},
                          Case{"shooter facing +x", true, 90, 0, 10, 0, {10, 0, 0}},
                          Case{"no shooter: own backward, no lift", false, 0, 90, 50, 2, {-50, 0, 0}}}) {
        test::TestWorld w;
        auto e = MakeEnemy(w, {0, 0, 0}, [&](RagdollScript& r) {
            r.force = c.force;
            r.upForce = c.upForce;
        });
        e.root->transform()->SetEulerAngles({0, c.ownYaw, 0});
        auto* thrower = w.Create("Thrower");
        thrower->transform()->SetEulerAngles({0, c.shooterYaw, 0});
        w.Step();
        // The shooter must be set before the strike, as the push is worked out from it during
        // `ShootMe`.
        if (c.withShooter) e.ragdoll->shooter = thrower->transform();
        e.ragdoll->ShootMe(e.hips->transform());
        w.StepSeconds(0.05f);
        const Vec3 v = e.Hips()->Velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 0.5f) << c.what;
        EXPECT_NEAR(v.y, c.velocity.y, 0.5f) << c.what;
        EXPECT_NEAR(v.z, c.velocity.z, 0.5f) << c.what;
        EXPECT_EQ(w.events().Count("RAGDOLLDOWN", "Enemy"), 1) << c.what;
    }
}

TEST(RagdollScript, StandsStillUntilStruckThenFallsToTheGroundInOnePiece) {
    test::TestWorld w;
    auto* ground = w.Create("Ground");
    ground->AddComponent<BoxCollider>([](BoxCollider& c) { c.size = {20, 1, 20}; });
    ground->transform()->SetPosition({0, -0.5f, 0});
    auto* root = w.Create("Enemy");
    root->tag = "Enemy";
    auto* hips = test::Body(w, "Hips", {0, 1, 0}, true, root->transform());
    auto* spine = test::Body(w, "Spine", {0, 2, 0}, true, hips->transform());
    // The anchor is in the spine's space, half a unit below it, so the joint sits at y = 1.5,
    // midway between the two bones.
    spine->AddComponent<CharacterJoint>([&](CharacterJoint& j) {
        j.connectedBody = hips->GetComponent<RigidBody>();
        j.anchor = {0, -0.5f, 0};
    });
    auto* ragdoll = root->AddComponent<RagdollScript>([&](RagdollScript& r) {
        r.parentRagdoll = hips->transform();
        r.force = 5;  // a nudge: the one-kilogram bones would fly off the ground at the default
    });
    w.StepSeconds(1);
    // Exact equality is meant: a kinematic bone does not move at all, while a free one would have
    // dropped almost 5 units in this second.
    EXPECT_EQ(spine->transform()->Position(), Vec3(0, 2, 0));  // held by the animation, not gravity

    auto* thrower = w.Create("Thrower");
    ragdoll->shooter = thrower->transform();
    ragdoll->ShootMe(spine->transform());
    w.StepSeconds(3);
    EXPECT_LT(spine->transform()->Position().y, 1.f);
    EXPECT_GT(spine->transform()->Position().z, 0.5f);  // thrown along the thrower's facing
    EXPECT_GT(hips->transform()->Position().y, -0.1f);  // lying on the ground, not through it
    // The bones start 1 apart. A distance still near 1 shows that the joint held through the throw
    // and the landing.
    EXPECT_NEAR(glm::distance(hips->transform()->Position(), spine->transform()->Position()), 1, 0.2f);
}

TEST(RagdollScript, StrikeOnATransformWithoutABodyIsIgnored) {
    test::TestWorld w;
    auto e = MakeEnemy(w, {0, 0, 0});
    w.Step();
    // The root has no rigid body of its own. With the default single life, either of these calls
    // would bring the character down if it counted.
    e.ragdoll->ShootMe(e.root->transform());
    e.ragdoll->ShootMe(nullptr);
    EXPECT_EQ(e.ragdoll->Lives, 1);
    EXPECT_TRUE(e.BonesKinematic());
    EXPECT_EQ(w.events().Count("RAGDOLLDOWN"), 0);
}

TEST(RagdollScript, SwitchedOffWhileDownStandsUpNextFrameWithOneLife) {
    test::TestWorld w;
    auto e = MakeEnemy(w, {0, 0, 0}, [](RagdollScript& r) { r.Lives = 3; });
    w.Step();
    // All three strikes land in one frame and all count, since no grace is set here.
    for (int i = 0; i < 3; ++i) e.ragdoll->ShootMe(e.hips->transform());
    ASSERT_TRUE(e.ragdoll->GotAimed);
    w.Step(5);

    e.root->SetActive(false);
    e.root->SetActive(true);
    EXPECT_TRUE(e.ragdoll->GotAimed);  // not before the next frame
    w.Step();
    EXPECT_FALSE(e.ragdoll->GotAimed);
    // Standing up gives one life, not the three it was set up with, so the single strike below
    // brings it down and raises the event a second time.
    EXPECT_EQ(e.ragdoll->Lives, 1);
    EXPECT_TRUE(e.BonesKinematic());
    EXPECT_TRUE(e.anim->enabled());

    e.ragdoll->ShootMe(e.spine->transform());
    EXPECT_EQ(w.events().Count("RAGDOLLDOWN"), 2);
}

TEST(RagdollScript, DownCharacterIsDestroyedOrSwitchedOffLater) {
    struct Case {
        bool destroyOnDead, disableOnDead;
        int deathEvents;
        bool destroyed, inactive;  // after 5.5 s
    };
    // When both flags are set destroying wins: the object is gone and `DeathEvent` stays silent,
    // as that event belongs to the disable path. With neither flag the character just stays down.
    for (auto c : {Case{true, false, 0, true, false}, Case{false, true, 1, false, true}, Case{true, true, 0, true, false},
                   Case{false, false, 0, false, false}}) {
        test::TestWorld w;
        int deaths = 0;
        auto e = MakeEnemy(w, {0, 0, 0}, [&](RagdollScript& r) {
            r.destroyOnDead = c.destroyOnDead;
            r.disableOnDead = c.disableOnDead;
            r.DeathEvent.AddListener([&] { ++deaths; });
        });
        // The raw pointer in `e` would dangle once the object is destroyed. The `Ref` tests false
        // instead, which is how the checks below tell destroyed from switched off.
        Ref<GameObject> root = e.root;
        w.Step();
        e.ragdoll->ShootMe(e.hips->transform());
        EXPECT_EQ(deaths, c.deathEvents);  // at once, when the disable routine starts
        // The removal falls between 3.9 s and 5.5 s after the strike; up to then the fallen
        // character stays active.
        w.StepSeconds(3.9f);
        ASSERT_TRUE(root);
        EXPECT_TRUE(root->activeSelf());
        w.StepSeconds(1.6f);
        EXPECT_EQ(!root, c.destroyed);
        if (root) {
            EXPECT_EQ(!root->activeSelf(), c.inactive);
        }
        EXPECT_EQ(deaths, c.deathEvents);
    }
}

TEST(RagdollScript, WithoutParentRagdollLogsAndIgnoresStrikesAndResets) {
    test::TestWorld w;
    auto* root = w.Create("Enemy");
    root->tag = "Enemy";
    auto* bone = test::Body(w, "Bone", {0, 1, 0}, false, root->transform());
    auto* ragdoll = root->AddComponent<RagdollScript>();
    // The message is there before the first step, so it is logged while the component is being
    // added.
    EXPECT_TRUE(w.Logged("Please set the parentRagdoll parameter"));
    w.Step();
    ragdoll->ShootMe(bone->transform());
    // A reset has no bones to work on here and must neither crash nor change the lives.
    ragdoll->ResetRagdoll();
    w.Step(2);
    EXPECT_EQ(ragdoll->Lives, 1);
    EXPECT_FALSE(ragdoll->GotAimed);
    EXPECT_EQ(w.events().Count("RAGDOLLDOWN"), 0);
}

TEST(RagdollScript, OwnBombValuesTakeOnlyTheBlastCentre) {
    for (bool own : {true, false}) {
        test::TestWorld w;
        auto e = MakeEnemy(w, {0, 0, 0}, [&](RagdollScript& r) {
            r.useThisBombVal = own;
            r.bombRadius = 1;  // the hips stand well outside it
            r.bombForce = 30;
        });
        w.Step();
        e.ragdoll->bombExpl = true;
        // The call passes a centre 5 units along +x. With own values the radius stays 1 and the
        // blast can't reach the hips; otherwise the passed values apply and push them towards -x.
        e.ragdoll->SetBombParam({5, 1, 0}, 10, 0, 30);
        e.ragdoll->ShootMe(e.hips->transform());
        w.StepSeconds(0.05f);
        const Vec3 v = e.Hips()->Velocity();
        if (own) EXPECT_LT(glm::length(v), 1e-3f);
        else EXPECT_LT(v.x, -1.f);  // thrown away from the centre at +x
        // The strike takes the only life in both cases, even when the blast gave no push.
        EXPECT_EQ(w.events().Count("RAGDOLLDOWN"), 1);
    }
}

}  // namespace
}  // namespace isle
