/*
 * Checks explosions and the things they break, knock down or leave behind. Each test builds a
 * fresh world, runs a step so the components are set up, then sets off the blast by a direct call
 * or by a real contact. Results that belong to the blast itself are read straight after the call,
 * while delayed ones are read after stepping time on both sides of the delay. World events are
 * counted as well as states, since a repeated effect can leave the same state as a single one.
 */
#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "game/enemies/BreakBoxScript.h"
#include "game/enemies/CannonBall.h"
#include "game/enemies/CheckRagdollFeet.h"
#include "game/enemies/ResetMyParts.h"
#include "game/enemies/ShowPartsExploded.h"

namespace isle {
namespace {

using test::Body;
using test::MakeBomb;

// Shared setup for chain tests. The radius of 5 reaches a bomb 4 away but not one 8 away.
auto Chaining = [](ExlpodeMe& b) {
    b.affectOthers = true;
    b.detonateBombs = true;
    b.radius = 5;
};

// The whole chain runs inside the one Explode call, as no step follows before the checks. a
// reaches b at distance 4, b reaches c at another 4, and far at 30 is out of everyone's reach.
TEST(ExlpodeMe, ChainSetsEachNeighbourOffOnceWithOnePointEach) {
    test::TestWorld w;
    auto* a = MakeBomb(w, {0, 0, 0}, Chaining);
    auto* b = MakeBomb(w, {4, 0, 0}, Chaining);
    auto* c = MakeBomb(w, {8, 0, 0}, Chaining);  // out of a's reach, in b's
    auto* far = MakeBomb(w, {30, 0, 0}, Chaining);
    w.Step();
    a->Explode();
    EXPECT_TRUE(b->bombHasExploded);
    EXPECT_TRUE(c->bombHasExploded);
    EXPECT_FALSE(far->bombHasExploded);
    // One point each for b and c. The first bomb, set off by the test, gives none, and neighbours
    // that reach back to an exploded bomb add none.
    EXPECT_EQ(w.events().Count("PointUser"), 2);
    // Chained bombs are freed from their parents and thrown.
    EXPECT_FALSE(b->GetComponent<RigidBody>()->IsKinematic());
}

// The near enemy's hips are at (3, 1, 0), about 3.2 from the bomb and inside the radius of 6. The
// other stands 20 away.
TEST(ExlpodeMe, BlastKnocksDownRagdollsInItsRadiusOnly) {
    test::TestWorld w;
    auto* bomb = MakeBomb(w, {0, 0, 0}, [](ExlpodeMe& b) {
        b.affectOthers = true;
        b.radius = 6;
    });
    auto nearEnemy = test::MakeEnemy(w, {3, 0, 0});
    auto farEnemy = test::MakeEnemy(w, {20, 0, 0});
    w.Step();
    bomb->Explode();
    EXPECT_TRUE(nearEnemy.ragdoll->GotAimed);
    EXPECT_TRUE(nearEnemy.ragdoll->bombExpl);
    EXPECT_EQ(nearEnemy.ragdoll->shooter.Get(), bomb->transform());
    EXPECT_FALSE(farEnemy.ragdoll->GotAimed);
    // Both bones of the near enemy are within the blast, yet the knockdown is reported once for
    // the whole character.
    EXPECT_EQ(w.events().Count("RAGDOLLDOWN", "Enemy"), 1);
    EXPECT_EQ(w.events().Count("PointUser"), 0);

    // The push shows up as velocity only after physics has run. The bones are weightless, so the
    // sideways speed comes from the blast alone.
    w.StepSeconds(0.1f);
    EXPECT_GT(nearEnemy.Hips()->Velocity().x, 1.f);  // thrown away from the bomb
}

// Both conditions are needed: the bomb must react to collisions and the tag must be on its list.
// Each case breaks at most one of them, and the trigger case covers the other kind of contact.
TEST(ExlpodeMe, ListedTagSetsItOffOnContactAndLaterContactsDoNothing) {
    struct Case {
        const char* tag;
        bool exlodeOnCollision, trigger, explodes;
    };
    for (auto c : {Case{"Weapon", true, false, true}, Case{"Weapon", true, true, true}, Case{"Untagged", true, false, false},
                   Case{"Weapon", false, false, false}}) {
        test::TestWorld w;
        auto* section = w.Create("Section");
        auto* blastFx = w.Create("BlastFx")->AddComponent<FeedbackPlayer>();
        auto* bomb = MakeBomb(w, {0, 0, 0}, [&](ExlpodeMe& b) {
            b.exlodeOnCollision = c.exlodeOnCollision;
            b.tagsCollide = {"Weapon", "Player"};
            b.HitDamageableFeedback = blastFx;
        });
        // A parent is given so that leaving it can be seen at the end.
        bomb->transform()->SetParent(section->transform());
        bomb->GetComponent<BoxCollider>()->isTrigger = c.trigger;
        // The second throw meets a bomb that may already have exploded, and the feedback count
        // must not rise again.
        for (int throwNo = 0; throwNo < 2; ++throwNo) {
            auto* thrown = Body(w, "Thrown", {0, 3, 0}, true);
            thrown->tag = c.tag;
            w.StepSeconds(1);
            EXPECT_EQ(bomb->bombHasExploded, c.explodes) << c.tag;
            EXPECT_EQ(blastFx->playCount(), c.explodes ? 1 : 0) << c.tag;  // once, however often touched
            // Takes the first body out of the way, so the second falls onto the bomb and not onto
            // it.
            thrown->SetActive(false);
        }
        // Set off through a trigger, the bomb leaves its section to fly free.
        EXPECT_EQ(bomb->transform()->Parent() == nullptr, c.explodes && c.trigger) << c.tag;
    }
}

TEST(ExlpodeMe, ColliderOffAndBodyHeldStillAfterTheBlastWhenAsked) {
    test::TestWorld w;
    auto* bomb = MakeBomb(w, {0, 0, 0}, [](ExlpodeMe& b) { b.disableColliderOnExpl = true; });
    auto* body = bomb->GetComponent<RigidBody>();
    // MakeBomb holds the body still, so it is released and given a speed first. Otherwise the
    // checks below would pass without the blast doing anything.
    body->SetKinematic(false);
    body->SetVelocity({0, 5, 0});
    w.Step();
    bomb->Explode();
    EXPECT_FALSE(bomb->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    EXPECT_EQ(body->Velocity(), Vec3(0, 0, 0));
}

// Follows a reusable bomb through a full round: explode, switch itself off after ResetTime, and
// come back as new when switched on again.
TEST(ExlpodeMe, ResetAfterDisableWithoutDestroyPutsPartsBackHiddenAndShowsTheModel) {
    test::TestWorld w;
    auto* bomb = MakeBomb(w, {0, 0, 0}, [](ExlpodeMe& b) {
        b.destroyOnDisable = false;
        b.ResetTime = 1;
    });
    // Model and parts are children of the bomb, so they can only be made and assigned once it
    // exists. This is still before the first step.
    auto* model = w.Create("Model", bomb->transform());
    auto* parts = w.Create("Parts", bomb->transform());
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 3; ++i) {
        auto* piece = Body(w, "Piece", {i - 1.f, 0.5f, 0}, true, parts->transform(), 0.2f);
        // Pieces start held still and hidden, which is the state the reset has to restore.
        piece->GetComponent<RigidBody>()->SetKinematic(true);
        piece->SetActive(false);
        pieces.push_back(piece);
    }
    bomb->model = model;
    bomb->parentParts = parts->transform();
    w.Step();
    bomb->Explode();
    EXPECT_FALSE(model->activeSelf());
    for (auto* p : pieces) EXPECT_TRUE(p->activeSelf());
    w.StepSeconds(0.5f);
    EXPECT_NE(pieces[0]->transform()->Position(), Vec3(-1, 0.5f, 0));  // flying apart

    // 0.5 s and 0.6 s add up to 1.1 s, just past the ResetTime of 1.
    w.StepSeconds(0.6f);  // ResetTime passed
    ASSERT_FALSE(bomb->gameObject()->activeSelf());
    // No step follows, so the bomb must be fully restored by the time SetActive returns.
    bomb->gameObject()->SetActive(true);
    EXPECT_FALSE(bomb->bombHasExploded);
    EXPECT_TRUE(model->activeSelf());
    // Piece i started at x = i - 1, that is at -1, 0 and 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(pieces[i]->activeSelf());
        EXPECT_TRUE(pieces[i]->GetComponent<RigidBody>()->IsKinematic());
        const Vec3 p = pieces[i]->transform()->Position();
        EXPECT_NEAR(glm::distance(p, Vec3(i - 1.f, 0.5f, 0)), 0, 1e-4);
    }
}

TEST(ExlpodeMe, ExplodedBombIsDestroyedWhenSwitchedOffByDefault) {
    test::TestWorld w;
    auto* bomb = MakeBomb(w, {0, 0, 0}, [](ExlpodeMe& b) { b.ResetTime = 1; });
    // The Ref turns false once its object is destroyed, where a plain pointer would be left
    // dangling.
    Ref<GameObject> go = bomb->gameObject();
    w.Step();
    bomb->Explode();
    w.StepSeconds(1.1f);
    EXPECT_FALSE(go);
}

// The query has a fixed number of places, and the place a body gets decides whether it is later
// switched off.
TEST(ExlpodeMe, BodiesAtEvenQueryPlacesVanishTwoSecondsLaterAndAQueryTakesFifty) {
    test::TestWorld w;
    auto* bomb = MakeBomb(w, {0, 0, 0}, [](ExlpodeMe& b) {
        b.affectOthers = true;
        b.radius = 20;
        // The bomb is on layer 8 by default, so this mask keeps it from using up one of the
        // places.
        b.layerCheck = 1 << 9;  // not the bomb's own layer
    });
    std::vector<GameObject*> crates;
    // A grid of 10 by 6 crates, the farthest about 5.1 from the bomb. All 60 are well within the
    // radius of 20, so only the capacity can leave some out.
    for (int i = 0; i < 60; ++i) {
        auto* crate = Body(w, "Crate", {static_cast<float>(i % 10) - 4.5f, 0, static_cast<float>(i / 10) - 2.5f}, false,
                           nullptr, 0.3f);
        crate->layer = 9;
        crate->GetComponent<RigidBody>()->SetKinematic(true);
        crates.push_back(crate);
    }
    w.Step();
    bomb->Explode();
    int freed = 0;
    // A crate the blast reached is no longer kinematic. The crates are counted, not named, because
    // the order in which a query returns them is not fixed.
    for (auto* c : crates) freed += c->GetComponent<RigidBody>()->IsKinematic() ? 0 : 1;
    EXPECT_EQ(freed, ExlpodeMe::kOverlapCapacity);

    auto inactive = [&] {
        int n = 0;
        for (auto* c : crates) n += c->activeSelf() ? 0 : 1;
        return n;
    };
    w.StepSeconds(1.9f);
    EXPECT_EQ(inactive(), 0);
    w.StepSeconds(0.2f);
    // Half of the filled places have an even index, so 50 places give 25 vanished crates.
    EXPECT_EQ(inactive(), ExlpodeMe::kOverlapCapacity / 2);
}

// The vase has only a trigger collider and no rigid body, so the blast must find it without
// pushing anything. The bomb's own tag is not listed, which shows that a blast needs no matching
// tag.
TEST(ExlpodeMe, BlastBreaksBreakablesOnceEvenThroughTriggers) {
    test::TestWorld w;
    auto* bomb = MakeBomb(w, {0, 0, 0}, [](ExlpodeMe& b) {
        b.affectOthers = true;
        b.radius = 5;
    });
    auto* vase = w.Create("Vase");
    vase->transform()->SetPosition({2, 0, 0});
    vase->AddComponent<BoxCollider>([](BoxCollider& c) { c.isTrigger = true; });
    auto* intact = w.Create("Intact", vase->transform());
    auto* shard = w.Create("Shard", vase->transform());
    shard->SetActive(false);
    auto* breakable = vase->AddComponent<ShowPartsExploded>([&](ShowPartsExploded& s) {
        s.RootObj = intact;
        s.Parts = {shard};
        s.Tags = {"Weapon"};
    });
    w.Step();
    bomb->Explode();
    EXPECT_TRUE(breakable->exploded);
    EXPECT_FALSE(intact->activeSelf());
    EXPECT_TRUE(shard->activeSelf());

    // Broken for good: a second touch shows nothing again.
    shard->SetActive(false);
    breakable->ShowParts();
    EXPECT_FALSE(shard->activeSelf());
}

// The body falls from height 2 through the trigger. The untagged run proves that passing through
// is not enough by itself.
TEST(ShowPartsExploded, BreaksWhenSomethingWithAListedTagPassesThroughIt) {
    for (const char* tag : {"Weapon", "Untagged"}) {
        test::TestWorld w;
        auto* vase = w.Create("Vase");
        vase->AddComponent<BoxCollider>([](BoxCollider& c) { c.isTrigger = true; });
        auto* intact = w.Create("Intact", vase->transform());
        auto* breakable = vase->AddComponent<ShowPartsExploded>([&](ShowPartsExploded& s) {
            s.RootObj = intact;
            s.Tags = {"Weapon"};
        });
        auto* thrown = Body(w, "Thrown", {0, 2, 0}, true);
        thrown->tag = tag;
        w.StepSeconds(1);
        const bool listed = std::string(tag) == "Weapon";
        EXPECT_EQ(breakable->exploded, listed) << tag;
        EXPECT_EQ(intact->activeSelf(), !listed) << tag;
    }
}

TEST(ExlpodeMe, SmokeOnAtMostTheAllowedNumberOfParts) {
    test::TestWorld w;
    auto smoke = MakePrefab("Smoke", [](GameObject&) {});
    auto* bomb = MakeBomb(w, {0, 0, 0}, [&](ExlpodeMe& b) {
        b.smokeParticle = smoke;
        b.maxSmokeParticles = 3;
    });
    auto* parts = w.Create("Parts", bomb->transform());
    std::vector<GameObject*> pieces;
    // Twenty pieces from x = 1 to 10.5, far more than the three smokes allowed.
    for (int i = 0; i < 20; ++i) pieces.push_back(Body(w, "Piece", {i * 0.5f + 1, 0, 0}, false, parts->transform(), 0.1f));
    bomb->parentParts = parts->transform();
    w.Step();
    bomb->Explode();
    int smokes = 0;
    // Find counts a piece once at most, so a total of 3 means three different pieces carry smoke.
    for (auto* p : pieces) smokes += p->transform()->Find("Smoke(Clone)") ? 1 : 0;
    EXPECT_EQ(smokes, 3);
    EXPECT_EQ(bomb->smokeMadeLastExplosion(), 3);
    // By 3.1 s the smoke has to be gone again from the pieces.
    w.StepSeconds(3.1f);
    smokes = 0;
    for (auto* p : pieces) smokes += p->transform()->Find("Smoke(Clone)") ? 1 : 0;
    EXPECT_EQ(smokes, 0);
}

// The component sits on the hips bone here and passes the hit on to the ragdoll through rgl.
TEST(CheckRagdollFeet, RockOrBrickHittingTheFootKnocksTheCharacterDown) {
    struct Case {
        const char* tag;
        bool down;
    };
    for (auto c : {Case{"Rock", true}, Case{"Brick", true}, Case{"Untagged", false}}) {
        test::TestWorld w;
        auto e = test::MakeEnemy(w, {0, 0, 0});
        e.hips->AddComponent<CheckRagdollFeet>([&](CheckRagdollFeet& f) { f.rgl = e.ragdoll; });
        // Starts level with the hips at height 1 and without gravity, so it flies straight. The
        // gap of 1.5 between the boxes takes 0.3 s at speed 5, well within the second.
        auto* rock = Body(w, "Rolling", {2, 1, 0});
        rock->tag = c.tag;
        rock->GetComponent<RigidBody>()->SetVelocity({-5, 0, 0});  // into the foot bone
        w.StepSeconds(1);
        EXPECT_EQ(e.ragdoll->GotAimed, c.down) << c.tag;
        EXPECT_EQ(w.events().Count("RAGDOLLDOWN"), c.down ? 1 : 0) << c.tag;
    }
}

// Whether a part has fallen is judged by its body: one that is no longer kinematic is put back,
// one still held keeps its place even if it was moved.
TEST(ResetMyParts, PutsFallenPartsBackAndLeavesHeldOnesAlone) {
    test::TestWorld w;
    auto* wall = w.Create("Wall");
    wall->transform()->SetPosition({0, 0, 5});
    auto* fallen = Body(w, "Fallen", {0, 1, 5}, true, wall->transform());
    auto* held = Body(w, "Held", {2, 1, 5}, false, wall->transform());
    fallen->GetComponent<RigidBody>()->SetKinematic(true);
    held->GetComponent<RigidBody>()->SetKinematic(true);
    auto* reset = wall->AddComponent<ResetMyParts>();
    w.Step();
    fallen->GetComponent<RigidBody>()->SetKinematic(false);
    w.StepSeconds(0.5f);
    // Makes sure the part really fell, since otherwise the reset would have nothing to prove.
    ASSERT_LT(fallen->transform()->Position().y, 0.5f);
    // Moved by hand while still kinematic, so a reset that touched held parts would undo it.
    held->transform()->SetLocalPosition({9, 9, 9});

    reset->ResetBomb();
    EXPECT_TRUE(fallen->GetComponent<RigidBody>()->IsKinematic());
    // World (0, 1, 5) under a wall at (0, 0, 5) is (0, 1, 0) in local space.
    EXPECT_EQ(fallen->transform()->LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(held->transform()->LocalPosition(), Vec3(9, 9, 9));
}

// The pieces are weightless and placed 0.3 to either side of the centre, so their sideways speed
// shows the direction of the burst.
TEST(BreakBoxScript, BrokenCopyBurstsApartWhereTheBoxStood) {
    test::TestWorld w;
    auto broken = MakePrefab("BrokenBox", [](GameObject& root) {
        for (float x : {-0.3f, 0.3f}) {
            auto* piece = root.world().CreateObject("Piece", root.transform());
            piece->transform()->SetLocalPosition({x, 0, 0});
            piece->AddComponent<RigidBody>([](RigidBody& rb) { rb.SetUseGravity(false); });
            piece->AddComponent<BoxCollider>([](BoxCollider& c) { c.size = Vec3(0.2f); });
        }
    });
    auto* box = w.Create("Box");
    box->transform()->SetPosition({0, 0, 10});
    Ref<GameObject> boxRef = box;
    auto* breaker = box->AddComponent<BreakBoxScript>([&](BreakBoxScript& b) { b.breakedBox = broken; });
    w.Step();
    breaker->Break();
    w.StepSeconds(0.2f);
    EXPECT_FALSE(boxRef);
    auto* copy = w->Find("BrokenBox(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->Position(), Vec3(0, 0, 10));
    // The first child is the piece at x = -0.3, which must fly towards negative x, away from the
    // middle.
    auto* left = copy->transform()->GetChild(0);
    EXPECT_LT(left->GetComponent<RigidBody>()->Velocity().x, 0.f);
}

// The ground is level, so the contact normal points straight up and the effect's forward axis
// should too.
TEST(CannonBall, LeavesOneEffectFacingTheContactNormalAndIsGone) {
    test::TestWorld w;
    auto effect = MakePrefab("Impact", [](GameObject&) {});
    auto* ground = w.Create("Ground");
    ground->AddComponent<BoxCollider>([](BoxCollider& c) { c.size = {20, 1, 20}; });
    auto* ball = Body(w, "Ball", {0, 3, 0}, true);
    Ref<GameObject> ballRef = ball;
    ball->AddComponent<CannonBall>([&](CannonBall& c) { c.deathEffect = effect; });
    w.StepSeconds(2);
    EXPECT_FALSE(ballRef);
    std::vector<GameObject*> impacts;
    // The scan covers the whole world, so a second effect from the same landing would be found.
    // Objects already destroyed are left out.
    for (auto& o : w->Objects())
        if (o->name == "Impact(Clone)" && !o->IsDestroyed()) impacts.push_back(o.get());
    ASSERT_EQ(impacts.size(), 1u);
    // A dot product above 0.99 allows about 8 degrees of tilt.
    EXPECT_GT(glm::dot(impacts[0]->transform()->Forward(), Vector3::up), 0.99f);
}

}  // namespace
}  // namespace isle
