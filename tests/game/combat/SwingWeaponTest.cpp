// The melee swing: its area meets a thrown weapon and a bomb and bats them away on the arc, 15 to
// 30 units ahead of the character that swings; a swing under way ignores a new use; the character
// is never touched by its own swing; damage follows the target mask while batting does not.

#include <cmath>

#include "CombatFixture.h"
#include "framework/Character.h"
#include "framework/PoolableObject.h"
#include "game/combat/AddForceOnTouch.h"
#include "game/combat/SwingWeapon.h"
#include "physics/SphereCollider.h"

namespace isle::test {
namespace {

constexpr Vec3 kSwingerAt{0, 0, 12};

class Swing : public CombatFixture {
protected:
    // A character at kSwingerAt facing the player (-z), its bat three levels under it: the
    // character, its rig, its arm, the bat, and the bat's area under that.
    SwingWeapon* MakeSwinger(const std::function<void(SwingWeapon&)>& init = {}) {
        World::BuildScope scope(w.world());
        swinger = w.Create("Swinger");
        swinger->transform()->SetPosition(kSwingerAt);
        swinger->transform()->SetEulerAngles({0, 180, 0});
        swinger->AddComponent<Character>([](Character& c) { c.CharacterType = CharacterTypes::AI; });
        auto* rig = w.Create("Rig", swinger->transform());
        arm = w.Create("Arm", rig->transform());
        arm->transform()->SetLocalPosition({0.5f, 1.5f, 0});
        // The swinger's own body, inside its swing's reach.
        ownBody = Body(arm, "OwnArm", {0, 0, 0.6f}, true);
        auto* bat = w.Create("Bat", arm->transform());
        return bat->AddComponent<SwingWeapon>([&](SwingWeapon& s) {
            s.DamageAreaShape = MeleeDamageAreaShapes::Sphere;
            s.AreaSize = {4.5f, 0, 0};
            s.AreaOffset = {-0.5f, 0, 1.2f};
            s.InitialDelay = 0;
            s.ActiveDuration = 1;
            if (init) init(s);
        });
    }

    // A body with a ball collider and life points, kinematic (standing, like a bomb) or falling.
    GameObject* Body(GameObject* parent, std::string name, Vec3 localPos, bool kinematic, int layer = 0,
                     bool withBody = true) {
        auto* go = w.Create(std::move(name), parent ? parent->transform() : nullptr);
        go->layer = layer;
        if (parent) go->transform()->SetLocalPosition(localPos);
        else go->transform()->SetPosition(localPos);
        if (withBody) {
            go->AddComponent<RigidBody>([](RigidBody& rb) { rb.drag = 0.5f; });
            go->GetComponent<RigidBody>()->SetKinematic(kinematic);
        }
        go->AddComponent<SphereCollider>([](SphereCollider& c) { c.radius = 0.3f; });
        go->AddComponent<Health>([](Health& h) { h.MaximumHealth = h.CurrentHealth = 100; });
        return go;
    }

    // Steps until the body comes down through the height it was batted to; where, between steps.
    Vec3 ComesDownAt(RigidBody* rb, float y = 0, float maxSeconds = 6) {
        Vec3 prev = rb->Position();
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            w.Step();
            const Vec3 cur = rb->Position();
            if (prev.y >= y && cur.y < y && rb->Velocity().y < 0) return prev + (cur - prev) * ((prev.y - y) / (prev.y - cur.y));
            prev = cur;
        }
        ADD_FAILURE() << "never came down";
        return prev;
    }

    // How far ahead of the swinger a point lies, and how far off its line.
    static float Ahead(Vec3 p) { return kSwingerAt.z - p.z; }

    GameObject* swinger = nullptr;
    GameObject* arm = nullptr;
    GameObject* ownBody = nullptr;
};

TEST_F(Swing, BatsAThrownWeaponAndABombAwayOnTheArcAheadOfTheSwinger) {
    // Long enough for the throw to come into reach.
    SwingWeapon* bat = MakeSwinger([](SwingWeapon& s) { s.ActiveDuration = 2; });
    GameObject* bomb = Body(nullptr, "Bomb", {1.2f, 0.5f, 10.5f}, true);
    auto* cursor = w.Create("Cursor");
    cursor->transform()->SetPosition({0, 0, 13});
    ThrowController* player = MakePlayer([&](ThrowController& t) { t.targetCursor = cursor->transform(); });
    w.Step();
    GameEvent::Trigger("SectionStart");
    w.StepSeconds(0.5f);
    Throw();
    w.StepSeconds(kThrowRelease + 0.02f);
    WeaponScript* thrown = player->weaponScript.Get();
    ASSERT_TRUE(thrown && thrown->activated);

    // The swing meets the weapon on its way in, and the bomb standing in reach.
    bat->Use();
    ASSERT_TRUE(bat->attackInProgress());
    w.Step();
    EXPECT_FALSE(bomb->GetComponent<RigidBody>()->IsKinematic()) << "the bomb was not batted";
    const Vec3 bombDown = ComesDownAt(bomb->GetComponent<RigidBody>());
    EXPECT_NEAR(bombDown.x, kSwingerAt.x, 0.3f);
    EXPECT_GE(Ahead(bombDown), 15 - 0.3f);
    EXPECT_LE(Ahead(bombDown), 30 + 0.3f);

    RigidBody* weaponBody = thrown->body();
    for (int i = 0; i < 60 && weaponBody->Velocity().z > 0; ++i) w.Step();
    ASSERT_LT(weaponBody->Velocity().z, 0) << "the weapon was not batted back";
    const Vec3 weaponDown = ComesDownAt(weaponBody);
    EXPECT_NEAR(weaponDown.x, kSwingerAt.x, 0.3f);
    EXPECT_GE(Ahead(weaponDown), 15 - 0.3f);
    EXPECT_LE(Ahead(weaponDown), 30 + 0.3f);
    EXPECT_NEAR(Ahead(weaponDown), bat->areaTouch()->lastDistance(), 0.3f);

    // Its own arm stood in the swing the whole time.
    EXPECT_TRUE(ownBody->GetComponent<RigidBody>()->IsKinematic());
    EXPECT_FLOAT_EQ(ownBody->GetComponent<Health>()->CurrentHealth, 100);
}

TEST_F(Swing, TheAreaTakesTheSwingersFieldsAndStaysOffUntilUsed) {
    SwingWeapon* bat = MakeSwinger([](SwingWeapon& s) { s.Angel = 40; });
    w.Step();
    GameObject* area = bat->damageArea();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->name, "BatDamageArea");
    EXPECT_EQ(area->transform()->Parent(), bat->transform());
    EXPECT_FALSE(bat->areaActive());
    AddForceOnTouch* touch = bat->areaTouch();
    EXPECT_FLOAT_EQ(touch->MinDist, 15);
    EXPECT_FLOAT_EQ(touch->MaxDist, 30);
    EXPECT_FLOAT_EQ(touch->Angel, 40);
    EXPECT_EQ(touch->Owner.Get(), swinger);
    EXPECT_EQ(touch->Anchor(), swinger->transform());
    // A ball shape moves the area onto its offset.
    const Vec3 expected = bat->transform()->Position() + bat->transform()->Rotation() * bat->AreaOffset;
    EXPECT_NEAR(glm::length(area->transform()->Position() - expected), 0, 1e-4f);
}

TEST_F(Swing, AUseDuringASwingDoesNotStretchIt) {
    SwingWeapon* bat = MakeSwinger([](SwingWeapon& s) {
        s.InitialDelay = 0.2f;
        s.ActiveDuration = 0.5f;
    });
    w.Step();
    bat->Use();
    w.StepSeconds(0.1f);
    EXPECT_FALSE(bat->areaActive()) << "live before its delay";
    w.StepSeconds(0.2f);
    EXPECT_TRUE(bat->areaActive());
    bat->Use();  // 0.3 s in: ignored
    w.StepSeconds(0.45f);
    EXPECT_FALSE(bat->areaActive()) << "the second use stretched the swing";
    EXPECT_FALSE(bat->attackInProgress());
    bat->Use();
    w.StepSeconds(0.25f);
    EXPECT_TRUE(bat->areaActive()) << "a use after the swing swings again";
}

TEST_F(Swing, SwitchedOffMidSwingItSwingsAgainWhenBack) {
    SwingWeapon* bat = MakeSwinger();
    w.Step();
    bat->Use();
    w.StepSeconds(0.3f);
    swinger->SetActive(false);
    w.Step();
    swinger->SetActive(true);
    w.Step();
    EXPECT_FALSE(bat->attackInProgress());
    EXPECT_FALSE(bat->areaActive());
    bat->Use();
    w.StepSeconds(0.1f);
    EXPECT_TRUE(bat->areaActive());
}

// What a touch does to what it touches, by what that is.
TEST_F(Swing, WhatATouchDoesByWhatIsTouched) {
    constexpr int kTargets = 1 << 8;
    struct Case {
        const char* name;
        bool hasBody;     // a rigid body (else a bare collider)
        int layer;        // 8 is in the target mask
        bool ownersPart;  // under the swinger
        bool canDamageOwner;
        bool damaged, batted;
    };
    const Case cases[] = {
        {"no body: damage only", false, 8, false, false, true, false},
        {"a body in the mask: both", true, 8, false, false, true, true},
        {"a body outside the mask: batted all the same", true, 0, false, false, false, true},
        {"the swinger's own part: untouched", true, 8, true, false, false, false},
        {"its own part when it may hurt itself", true, 8, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwingWeapon* bat = MakeSwinger([&](SwingWeapon& s) {
            s.TargetLayerMask = kTargets;
            s.CanDamageOwner = c.canDamageOwner;
        });
        GameObject* target = nullptr;
        if (c.ownersPart) {
            target = ownBody;
            target->layer = c.layer;
        } else {
            target = Body(nullptr, "Target", {0.5f, 1.5f, 10.8f}, true, c.layer, c.hasBody);
        }
        auto* health = target->GetComponent<Health>();
        w.Step();
        bat->Use();
        w.Step(2);
        EXPECT_EQ(health->CurrentHealth < 100, c.damaged);
        if (c.hasBody) {
            EXPECT_EQ(!target->GetComponent<RigidBody>()->IsKinematic(), c.batted);
        }
        EXPECT_EQ(bat->areaTouch()->lastDistance() > 0, c.batted);
        w.world().DestroyImmediate(swinger);
        if (!c.ownersPart) w.world().DestroyImmediate(target);
    }
}

TEST_F(Swing, DamageLeavesATargetInvincibleForAMoment) {
    SwingWeapon* bat = MakeSwinger([](SwingWeapon& s) {
        s.ActiveDuration = 0.1f;
        s.InvincibilityDuration = 0.5f;
        s.DamageCaused = 10;
    });
    GameObject* target = Body(nullptr, "Target", {0.5f, 1.5f, 10.8f}, true, 0, false);
    auto* health = target->GetComponent<Health>();
    w.Step();
    for (float wait : {0.2f, 0.5f}) {
        bat->Use();
        w.StepSeconds(wait);
    }
    bat->Use();
    w.StepSeconds(0.2f);
    // The second swing came 0.2 s after the first: untouchable still; the third, 0.7 s after, hurts.
    EXPECT_FLOAT_EQ(health->CurrentHealth, 80);
}

TEST_F(Swing, ABodyTooFarBelowForTheAngleIsLeftWhereItIs) {
    // The arm hangs far below the swinger: from there no 30° launch comes up to its feet 15+ ahead.
    SwingWeapon* bat = MakeSwinger();
    arm->transform()->SetLocalPosition({0.5f, -25.f, 0});
    GameObject* bomb = Body(nullptr, "Bomb", {0, 0, 0}, true);
    w.Step();
    bomb->transform()->SetPosition(bat->damageArea()->transform()->Position());
    bat->Use();
    w.Step(2);
    EXPECT_TRUE(bomb->GetComponent<RigidBody>()->IsKinematic());
    EXPECT_FLOAT_EQ(bat->areaTouch()->lastDistance(), 0);
}

}  // namespace
}  // namespace isle::test
