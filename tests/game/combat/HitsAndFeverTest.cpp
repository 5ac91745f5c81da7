// What the weapon's hit zone does with what it touches, and the fever it builds up.

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "CombatFixture.h"
#include "framework/RadialProgressBar.h"
#include "physics/Collision.h"
#include "game/enemies/RagdollScript.h"

namespace isle::test {
namespace {

class HitsAndFever : public CombatFixture {
protected:
    void SetUp() override {
        MakeGround();
        gauge = w.Create("Gauge")->AddComponent<RadialProgressBar>();
        player = MakePlayer([&](ThrowController& t) { t.m_RadialPrg = gauge; });
        w.Step();
        GameEvent::Trigger("SectionStart");
        w.StepSeconds(0.5f);
    }
    Collider* Thing(std::string tag) {
        auto* go = MakeBox(tag, tag, {20, 0, 20}, {1, 1, 1}, true);
        return go->GetComponent<Collider>();
    }
    // The hit zone of the weapon in the player's hand.
    WeaponTrigger* Zone() { return player->weaponScript->gameObject()->GetComponentInChildren<WeaponTrigger>(); }
    // The physics tells a trigger about a contact by this call.
    void Touch(WeaponTrigger* zone, Collider* other) { zone->OnTriggerEnter(other); }

    RadialProgressBar* gauge = nullptr;
    ThrowController* player = nullptr;
};

TEST_F(HitsAndFever, SixEnemyHitsOfOneWeaponGiveOneFeverStep) {
    WeaponTrigger* zone = Zone();
    Collider* enemy = Thing("Enemy");
    for (int i = 0; i < 6; ++i) Touch(zone, enemy);
    EXPECT_EQ(w.events().Count("PointUser"), 6);
    EXPECT_EQ(w.events().Count("FEVERUPDATE"), 1);
    EXPECT_EQ(zone->numOfHits, 0);
    EXPECT_EQ(player->feverProgress, 1);
    // A bomb scores once for the player, three times for a computer.
    Touch(zone, Thing("Bomb"));
    EXPECT_EQ(w.events().Count("PointUser"), 7);
}

TEST_F(HitsAndFever, AComputersWeaponScoresForItSilently) {
    auto* ai = MakeThrower("Bot", "Enemy", {3, 0, 0}, true);
    w.Step();
    GameEvent::Trigger("SectionStart");
    w.StepSeconds(0.5f);
    w.events().Clear();
    WeaponTrigger* zone = ai->weaponScript->gameObject()->GetComponentInChildren<WeaponTrigger>();
    Touch(zone, Thing("Bomb"));
    Touch(zone, Thing("Enemy"));
    EXPECT_EQ(ai->hitScoreAI, 4);
    EXPECT_TRUE(w.events().All().empty());
}

// Weapons wake up in the pool, before any hand holds them: their points go to whoever took them
// into the hand last.
TEST_F(HitsAndFever, APooledWeaponScoresForTheThrowerThatHoldsItNow) {
    auto* first = MakeThrower("Bot1", "Opponent", {3, 0, 0}, true);
    auto* second = MakeThrower("Bot2", "Opponent", {6, 0, 0}, true);
    w.Step();
    GameObject* shared = first->weapon->gameObject();
    pool->ReturnToPool(shared);
    second->WeaponNoHold();
    second->InitWeapon(first->weaponIdx, true, false);
    ASSERT_EQ(second->weapon->gameObject(), shared);
    Touch(shared->GetComponentInChildren<WeaponTrigger>(), Thing("Enemy"));
    EXPECT_EQ(second->hitScoreAI, 1);
    EXPECT_EQ(first->hitScoreAI, 0);
}

TEST_F(HitsAndFever, FiveStepsArmTheFeverAndAFeverThrowAndItsCatchEndIt) {
    std::vector<float> shown;
    for (int i = 0; i < 5; ++i) {
        GameEvent::Trigger("FEVERUPDATE");
        shown.push_back(gauge->BarProgress);
    }
    EXPECT_THAT(shown, testing::ElementsAre(0.2f, 0.4f, 0.6f, 0.8f, 1.0f));
    EXPECT_TRUE(player->feverWeaponIsready);
    EXPECT_EQ(player->feverProgress, 0);

    // While armed: shields start no recall and hits raise no steps.
    WeaponTrigger* zone = Zone();
    Touch(zone, Thing("Shield"));
    EXPECT_FALSE(player->pulling);
    for (int i = 0; i < 7; ++i) Touch(zone, Thing("Enemy"));
    EXPECT_EQ(w.events().Count("FEVERUPDATE"), 5);

    Throw();
    w.StepSeconds(kThrowRelease + 0.05f);
    EXPECT_TRUE(player->feverWeaponUsed);
    EXPECT_FLOAT_EQ(gauge->BarProgress, 0);
    // Only obstacles (and the castle) recall during a fever.
    w.StepSeconds(0.25f);
    Touch(Zone(), Thing("Obstacle"));
    EXPECT_TRUE(player->pulling);
    w.StepSeconds(kCatchAt + 0.1f);
    EXPECT_FALSE(player->feverWeaponIsready);
    EXPECT_FALSE(player->feverWeaponUsed);
    ASSERT_NE(Held(player), nullptr);
    EXPECT_EQ(player->hand->ChildCount(), 1);

    // Steps count again.
    for (int i = 0; i < 6; ++i) Touch(Zone(), Thing("Enemy"));
    EXPECT_EQ(w.events().Count("FEVERUPDATE"), 6);
}

TEST_F(HitsAndFever, ACatchWhileArmedPutsTheFeverWeaponInTheHand) {
    for (int i = 0; i < 5; ++i) GameEvent::Trigger("FEVERUPDATE");
    WeaponScript* before = Held(player);
    player->WeaponStartPull(true);
    player->OnAnimationEvent("WeaponCatch");
    EXPECT_EQ(player->hand->ChildCount(), 1) << "the held weapon made room for the fever weapon";
    ASSERT_NE(Held(player), nullptr);
    EXPECT_TRUE(Held(player)->model->gameObject()->activeSelf());
    EXPECT_FALSE(before->gameObject()->activeInHierarchy() && before != Held(player));
    EXPECT_TRUE(player->feverWeaponIsready);
}

TEST_F(HitsAndFever, EachTagHasItsReaction) {
    struct Case {
        const char* tag;
        bool pulls;
        const char* event;
    };
    for (Case c : {Case{"Shield", true, nullptr}, {"Obstacle", true, nullptr}, {"Ground", false, nullptr},
                   {"LevelBounds", false, "CASTLECAM"}, {"INCASTLE", true, nullptr}, {"Sky", false, nullptr}}) {
        SCOPED_TRACE(c.tag);
        w.events().Clear();
        player->OnAnimationEvent("WeaponCatch");
        ASSERT_FALSE(player->pulling);
        Touch(Zone(), Thing(c.tag));
        EXPECT_EQ(player->pulling, c.pulls);
        if (c.event) EXPECT_EQ(w.events().Count(c.event), 1);
        else EXPECT_TRUE(w.events().All().empty());
    }
}

TEST_F(HitsAndFever, AStruckBoneKnocksDownTheRagdollAboveItAndRecalls) {
    // Two riders on one mount: each ragdoll owns its own bones.
    GameObject* riderBone = nullptr;
    RagdollScript* mount = nullptr;
    RagdollScript* rider = nullptr;
    {
        World::BuildScope scope(w.world());
        auto* root = w.Create("Pair");
        root->tag = "Enemy";
        root->transform()->SetPosition({0, 0, 30});
        auto makeRagdoll = [&](const char* name, RagdollScript*& out) {
            auto* body = w.Create(name, root->transform());
            body->tag = "Enemy";
            auto* bone = w.Create("Bone", body->transform());
            bone->tag = "RagDoll";
            bone->AddComponent<RigidBody>();
            bone->AddComponent<BoxCollider>();
            out = body->AddComponent<RagdollScript>([&](RagdollScript& r) { r.parentRagdoll = bone->transform(); });
            return bone;
        };
        makeRagdoll("Mount", mount);
        riderBone = makeRagdoll("Rider", rider);
    }
    w.Step();
    Touch(Zone(), riderBone->GetComponent<Collider>());
    EXPECT_TRUE(rider->GotAimed);
    EXPECT_FALSE(mount->GotAimed);
    EXPECT_TRUE(rider->shooter == Zone()->transform());
    EXPECT_TRUE(player->pulling);
    EXPECT_EQ(w.events().Count("RAGDOLLDOWN", "Enemy"), 1);
}

// A felled enemy is its striker's point whichever part of the weapon met it: the hit zone at a bone,
// or the weapon's body. A strike scores when it takes a life, so the two meeting the enemy together
// score once, a fallen enemy scores no more, and each life of a tougher one scores; the player's own
// figure is no enemy. A character with a collider of its own tagged "Enemy" scores by touching it,
// and that touch and the strike that fells it, in either order, are one hit.
TEST_F(HitsAndFever, EachStrikeThatTakesAnEnemysLifeScoresOnceWhicheverPartOfTheWeaponStruck) {
    enum Part { HitZone, Body, OwnCollider };
    struct Case {
        const char* what;
        const char* tag;
        int lives;
        float grace;
        std::vector<Part> strikes;
        int points;
        int falls;
    };
    const Case cases[] = {
        {"the hit zone at a bone", "Enemy", 1, 0, {HitZone}, 1, 1},
        {"the weapon's body at a bone", "Enemy", 1, 0, {Body}, 1, 1},
        {"the zone, then the body", "Enemy", 1, 0, {HitZone, Body}, 1, 1},
        {"the body, then the zone", "Enemy", 1, 0, {Body, HitZone}, 1, 1},
        {"again and again at a fallen enemy", "Enemy", 1, 0, {HitZone, HitZone, HitZone}, 1, 1},
        {"each life of a tough enemy", "Enemy", 3, 0, {HitZone, HitZone, HitZone}, 3, 1},
        {"strikes within the grace take one life", "Enemy", 3, 5, {HitZone, HitZone}, 1, 0},
        {"the player's own figure falls, for nothing", "Player", 1, 0, {HitZone, Body}, 0, 1},
        {"its own collider, then a bone", "Enemy", 1, 0, {OwnCollider, HitZone}, 1, 1},
        {"a bone, then its own collider", "Enemy", 1, 0, {Body, OwnCollider}, 1, 1},
        {"its own collider alone", "Enemy", 1, 0, {OwnCollider}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RagdollScript* target = nullptr;
        Collider* bone = nullptr;
        Collider* own = nullptr;
        {
            World::BuildScope scope(w.world());
            auto* root = w.Create(c.tag);
            root->tag = c.tag;
            root->transform()->SetPosition({0, 0, 30});
            auto* b = w.Create("Bone", root->transform());
            b->tag = "RagDoll";
            b->AddComponent<RigidBody>();
            bone = b->AddComponent<BoxCollider>();
            if (std::find(c.strikes.begin(), c.strikes.end(), OwnCollider) != c.strikes.end()) {
                own = root->AddComponent<BoxCollider>([](BoxCollider& box) { box.isTrigger = true; });
            }
            target = root->AddComponent<RagdollScript>([&](RagdollScript& r) {
                r.parentRagdoll = b->transform();
                r.Lives = c.lives;
                r.livesGrace = c.grace;
            });
        }
        w.Step();
        w.events().Clear();
        // A weapon of the player's that has left the hand.
        GameObject* weapon = pool->GetPooledObjectByName("Weapon1");
        weapon->SetActive(true);
        auto* ws = weapon->GetComponent<WeaponScript>();
        ws->throwCtrl = player;
        for (Part part : c.strikes) {
            if (part == HitZone || part == OwnCollider) {
                Touch(weapon->GetComponentInChildren<WeaponTrigger>(), part == HitZone ? bone : own);
            } else {
                Collision contact;
                contact.collider = bone;
                ws->OnCollisionEnter(contact);
            }
        }
        EXPECT_EQ(w.events().Count("PointUser"), c.points);
        EXPECT_EQ(w.events().Count("RAGDOLLDOWN"), c.falls);
        EXPECT_EQ(target->GotAimed, c.falls > 0);
        w.StepSeconds(2.5f);  // the weapon goes back to the pool
    }
}

// A computer's strike scores for the computer, silently, once per life as the player's does.
TEST_F(HitsAndFever, AComputersStrikeScoresForItSilently) {
    auto* ai = MakeThrower("Bot", "Opponent", {3, 0, 0}, true);
    Collider* bone = nullptr;
    {
        World::BuildScope scope(w.world());
        auto* root = w.Create("Enemy");
        root->tag = "Enemy";
        auto* b = w.Create("Bone", root->transform());
        b->tag = "RagDoll";
        b->AddComponent<RigidBody>();
        bone = b->AddComponent<BoxCollider>();
        root->AddComponent<RagdollScript>([&](RagdollScript& r) { r.parentRagdoll = b->transform(); });
    }
    w.Step();
    GameEvent::Trigger("SectionStart");
    w.StepSeconds(0.5f);
    w.events().Clear();
    WeaponScript* ws = ai->weaponScript.Get();
    Touch(ws->gameObject()->GetComponentInChildren<WeaponTrigger>(), bone);
    Collision contact;
    contact.collider = bone;
    ws->OnCollisionEnter(contact);
    EXPECT_EQ(ai->hitScoreAI, 1);
    EXPECT_EQ(w.events().Count("PointUser"), 0);
    EXPECT_EQ(w.events().Count("RAGDOLLDOWN", "Enemy"), 1);
}

TEST_F(HitsAndFever, ARagdollBoneWithoutARagdollAboveItIsReported) {
    Touch(Zone(), Thing("RagDoll"));
    EXPECT_TRUE(w.Logged("NO RAGDOLL"));
    EXPECT_FALSE(player->pulling);
}

TEST_F(HitsAndFever, AWeaponOutsideAnyThrowerScoresNothingAndRecallsNothing) {
    auto* loose = pool->GetPooledObjectByName("Weapon2");
    loose->SetActive(true);
    auto* zone = loose->GetComponentInChildren<WeaponTrigger>();
    for (const char* tag : {"Enemy", "Bomb", "Shield", "Obstacle", "INCASTLE"}) Touch(zone, Thing(tag));
    EXPECT_EQ(w.events().Count("PointUser"), 0);
    EXPECT_FALSE(player->pulling);
}

}  // namespace
}  // namespace isle::test
