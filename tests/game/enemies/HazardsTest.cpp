// The hazards and contact triggers a designer puts on obstacles, gates, pickups and props.

#include <gmock/gmock.h>

#include "engine/Canvas.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/LineRenderer.h"
#include "engine/RectTransform.h"
#include "game/core/ObjectPooler.h"
#include "game/enemies/DoActionOnEnter.h"
#include "game/enemies/LaserScript.h"
#include "game/enemies/MoveObstacle.h"
#include "game/enemies/RemoveOnContact.h"
#include "game/enemies/ResetMyPosAndRot.h"
#include "game/enemies/SpawnBonus.h"
#include "game/vehicles/CountPoints.h"
#include "physics/Physics.h"
#include "support/TestWorld.h"
#include "tween/Tween.h"

namespace isle {
namespace {

// No rigid body is added, so the box stays where it is put and falling balls land on it. `size` is
// the full extent: a ground 1 high centred at y = -0.5 has its top face at y = 0.
GameObject* Solid(test::TestWorld& w, const char* name, Vec3 at, Vec3 size, const char* tag = "Untagged") {
    GameObject* g = w.Create(name);
    g->tag = tag;
    g->transform()->SetPosition(at);
    g->AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = size; });
    return g;
}

// A dynamic ball of radius 0.3, so one resting on a ground whose top is y = 0 has its centre at y
// = 0.3. With a parent given, the parent can carry the tag while this child makes the contact.
GameObject* Ball(test::TestWorld& w, const char* name, Vec3 at, Transform* parent = nullptr, bool kinematic = false) {
    GameObject* b = w.Create(name, parent);
    b->transform()->SetPosition(at);
    b->AddComponent<RigidBody>()->SetKinematic(kinematic);
    b->AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.3f; });
    return b;
}

TEST(MoveObstacle, ALoopStoppedByTheLevelsEndStaysWhereItStoppedUntilTheNextStart) {
    test::TestWorld w;
    GameObject* block = w.Create("Block");
    auto* mover = block->AddComponent<MoveObstacle>([](MoveObstacle& m) {
        m.moveTo = {10, 0, 0};
        m.moveTime = 1;
        m.loop = true;
    });
    // Half of the one-second move towards x = 10 leaves the block near 5, and the tolerance covers
    // a few frames.
    w.StepSeconds(0.5f);
    const float mid = block->transform()->LocalPosition().x;
    EXPECT_NEAR(mid, 5, 0.5f);
    GameEvent::Trigger(events::SectionCompleted);
    EXPECT_FALSE(mover->loop);
    // Two seconds would be a full trip out and back, so an unchanged x means the tween itself has
    // stopped, not just its next round.
    w.StepSeconds(2);
    EXPECT_FLOAT_EQ(block->transform()->LocalPosition().x, mid);
    // Off again from there, out to the point and back to where it began.
    GameEvent::Trigger(events::SectionStart);
    EXPECT_TRUE(mover->loop);
    // The target is the fixed local point x = 10, not 10 further than the stop near 5. The extra
    // 0.02 s gives the last frame of the outward move time to land.
    w.StepSeconds(1.02f);
    EXPECT_NEAR(block->transform()->LocalPosition().x, 10, 0.3f);
    w.StepSeconds(1.f);
    // The way back ends at the original x = 0, not at the point where the level's end had stopped
    // the block.
    EXPECT_NEAR(block->transform()->LocalPosition().x, 0, 0.3f);
}

TEST(MoveObstacle, ALevelStartWhileItMovesRunsOneMoveNotTwo) {
    test::TestWorld w;
    GameObject* block = w.Create("Block");
    block->AddComponent<MoveObstacle>([](MoveObstacle& m) {
        m.moveTo = {10, 0, 0};
        m.loop = true;
    });
    w.StepSeconds(0.3f);
    GameEvent::Trigger(events::SectionStart);
    // A second tween on the same transform would pull against the first. The start event arrives
    // in mid-move, so the running tween has to be replaced or kept, never joined by another.
    EXPECT_EQ(w->GetSystem<TweenScheduler>().ActiveCount(), 1u);
    w.StepSeconds(5);
    // After several rounds the count is still one, so the loop does not pile up tweens as it
    // turns.
    EXPECT_EQ(w->GetSystem<TweenScheduler>().ActiveCount(), 1u);
}

TEST(MoveObstacle, WithoutALoopItGoesOnceAndStays) {
    test::TestWorld w;
    GameObject* block = w.Create("Block");
    block->AddComponent<MoveObstacle>([](MoveObstacle& m) { m.moveTo = {0, 4, 0}; });
    // Three seconds outlast the default move time, so this reads the resting place and would show
    // a return trip if there were one.
    w.StepSeconds(3);
    EXPECT_NEAR(block->transform()->LocalPosition().y, 4, 0.01f);
}

// The car carries the parent tag but has no collider; only the part below it touches the gate.
// With `myself` the gate goes when the parent is a Player or an Enemy. With `other` the part goes
// instead, unless it is itself tagged Player or Enemy, as the last two cases show.
TEST(RemoveOnContact, PartsOfPlayersOrOpponentsTriggerItOthersDoNot) {
    struct Case {
        const char* parentTag;
        const char* ownTag;
        RemoveMe kind;
        bool selfGone, partGone;
    };
    for (const Case& c : {Case{"Player", "Untagged", RemoveMe::myself, true, false},
                          Case{"Enemy", "Untagged", RemoveMe::myself, true, false},
                          Case{"Untagged", "Untagged", RemoveMe::myself, false, false},
                          Case{"Player", "Bomb", RemoveMe::other, false, true},
                          Case{"Player", "Player", RemoveMe::other, false, false},
                          Case{"Enemy", "Enemy", RemoveMe::other, false, false}}) {
        test::TestWorld w;
        GameObject* gate = w.Create("Gate");
        gate->AddComponent<BoxCollider>([](BoxCollider& b) {
            b.size = {4, 4, 4};
            b.isTrigger = true;
        });
        gate->AddComponent<RemoveOnContact>([&](RemoveOnContact& r) { r.removeMe = c.kind; });
        GameObject* car = w.Create("Car");
        car->tag = c.parentTag;
        GameObject* part = Ball(w, "Part", {0, 6, 0}, car->transform(), false);
        part->tag = c.ownTag;
        // The gate reaches up to y = 2 and the ball's underside starts at 5.7. At a gravity near
        // 9.8 that fall of 3.7 takes about 0.87 s, so this wait ends after the contact but before
        // the part's delayed removal, due at about 1.87 s.
        w.StepSeconds(1.2f);
        EXPECT_EQ(!gate->activeSelf(), c.selfGone) << c.parentTag << "/" << c.ownTag;
        if (c.partGone) {
            EXPECT_TRUE(part->activeSelf());  // a second passes before it goes
        }
        w.StepSeconds(1.2f);
        // Destroyed and switched off both count as gone, so the test does not tie the component to
        // either way of removing the part.
        EXPECT_EQ(part->IsDestroyed() || !part->activeInHierarchy(), c.partGone) << c.parentTag << "/" << c.ownTag;
    }
}

TEST(DoActionOnEnter, AnyTriggerContactRunsTheList) {
    test::TestWorld w;
    GameObject* pad = w.Create("Pad");
    pad->AddComponent<BoxCollider>([](BoxCollider& b) {
        b.size = {4, 1, 4};
        b.isTrigger = true;
    });
    int runs = 0;
    pad->AddComponent<DoActionOnEnter>()->newEvent.AddListener([&] { ++runs; });
    Ball(w, "A", {0, 4, 0});
    Ball(w, "B", {1, 6, 0});
    // The pad's top is at y = 0.5. Ball A falls 3.2 in about 0.8 s and ball B falls 5.2 in about
    // 1.03 s, so both have entered by now. Both are untagged, and each entry runs the list once.
    w.StepSeconds(1.5f);
    EXPECT_EQ(runs, 2);
}

// The static keeps one prefab for all callers, so the pool's entry and the spawner's template
// refer to the same one.
PrefabRef BonusPrefab() {
    static const PrefabRef p = MakePrefab("Bonus", [](GameObject&) {}, "Bonus");
    return p;
}

TEST(SpawnBonus, EachBounceOnTheGroundLeavesABonusWhileThePoolHasOne) {
    for (bool enemyZone : {false, true}) {
        test::TestWorld w;
        GameObject* poolRoot = w.Create("Pool");
        auto* pool = poolRoot->AddComponent<ObjectPooler>([&](ObjectPooler& p) {
            p.parentPooledObj = Ref<Transform>(poolRoot->transform());
            p.itemsToPool.push_back({BonusPrefab(), 2, false, true});
        });
        GameObject* ground = Solid(w, "Ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground");
        // The zone is read from the ground that was hit. A ground without CountPoints gives the
        // bonus a yaw of 0, the enemy zone turns it to 180.
        if (enemyZone) ground->AddComponent<CountPoints>([](CountPoints& c) { c.curZone = ZoneType::ENEMY; });
        GameObject* crate = Ball(w, "Crate", {3, 4, -2});
        crate->AddComponent<SpawnBonus>([](SpawnBonus& s) { s.bonusTemplate = BonusPrefab(); });
        // Bouncing: every landing counts.
        crate->GetComponent<RigidBody>()->drag = 0;
        // The crate's underside starts 3.7 above the ground and lands after about 0.87 s, which
        // leaves room for at least one landing.
        w.StepSeconds(1.2f);
        int out = 0;
        for (auto& o : pool->pooledObjects) {
            // Pool entries may be null or still waiting unused; only those active in the hierarchy
            // have been handed out.
            if (!o || !o->activeInHierarchy()) continue;
            ++out;
            // The bonus appears at a height of 0.5, not at the crate's own centre, which is near
            // 0.3 on landing. Its x follows the crate, with some room for drift.
            EXPECT_NEAR(o->transform()->Position().y, 0.5f, 0.01f);
            EXPECT_NEAR(o->transform()->Position().x, 3, 0.5f);
            EXPECT_NEAR(o->transform()->EulerAngles().y, enemyZone ? 180 : 0, 0.5f);
        }
        EXPECT_GE(out, 1);
    }
}

TEST(ResetMyPosAndRot, APreparedLevelPutsEveryBodyBackAsItStoodAtTheStart) {
    for (bool kinematicAfter : {true, false}) {
        test::TestWorld w;
        Solid(w, "Ground", {0, -0.5f, 0}, {40, 1, 40}, "Ground");
        GameObject* props = w.Create("Props");
        auto* reset = props->AddComponent<ResetMyPosAndRot>([&](ResetMyPosAndRot& r) { r.IsKinematicAfterReset = kinematicAfter; });
        // Before its start has recorded anything a reset does nothing.
        reset->ResetAll();
        GameObject* a = Ball(w, "A", {2, 0.3f, 0}, props->transform());
        GameObject* b = Ball(w, "B", {-2, 0.3f, 1}, props->transform());
        w.Step();
        // The component was added before the balls existed, yet both are recorded, because
        // recording waits for its start in the first step. Children added later than that step
        // would not be covered by this check.
        EXPECT_EQ(reset->recorded(), 2u);
        // The speeds carry both balls well away from their places within the second, so the
        // position checks below can't pass by chance.
        a->GetComponent<RigidBody>()->SetVelocity({10, 5, 0});
        b->GetComponent<RigidBody>()->SetVelocity({0, 8, -6});
        w.StepSeconds(1);
        GameEvent::Trigger(events::SectionPrepare, "RESTART");
        w.Step();
        EXPECT_NEAR(math::Distance(a->transform()->Position(), {2, 0.3f, 0}), 0, 0.05f);
        EXPECT_NEAR(math::Distance(b->transform()->Position(), {-2, 0.3f, 1}), 0, 0.05f);
        EXPECT_EQ(a->GetComponent<RigidBody>()->IsKinematic(), kinematicAfter);
        // The bound is not zero because a body left dynamic can gain about 9.8 / 60 = 0.16 from
        // gravity in the one frame since the reset.
        EXPECT_LT(math::Magnitude(a->GetComponent<RigidBody>()->Velocity()), 0.3f);
    }
}

TEST(LaserScript, TheBeamEndsAtTheFirstHitAndTheReticleTurnsRedOverTargetsAndBombs) {
    test::TestWorld w;
    GameObject* camGo = w.Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 10, -20});
    camGo->transform()->LookAt({0, 0, 0});
    camGo->AddComponent<Camera>();
    GameObject* canvas = w.Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
    GameObject* ret = w.Create("Reticle", canvas->transform());
    ret->AddComponent<RectTransform>();
    auto* reticle = ret->AddComponent<Image>();

    GameObject* laser = w.Create("Laser");
    laser->transform()->SetPosition({0, 1, 0});
    // The beam runs from the laser along its local -x, 50 long at first. The odd y and z of the
    // end point are there to show that a hit rewrites x alone.
    auto* line = laser->AddComponent<LineRenderer>([](LineRenderer& l) {
        l.useWorldSpace = false;
        l.SetPositionCount(2);
        l.SetPosition(1, {-50, 0.2f, 0.3f});
    });
    laser->AddComponent<LaserScript>([&](LaserScript& l) { l.reticle = Ref<Image>(reticle); });

    struct Case {
        const char* tag;
        float x;
        Color color;
    };
    for (const Case& c : {Case{"Target", -6, Color::Red()}, Case{"Bomb", -4, Color::Red()}, Case{"Wall", -8, Color::White()}}) {
        GameObject* thing = Solid(w, "Thing", {c.x, 1, 0}, {1, 2, 1}, c.tag);
        w.Step(2);
        // Each box is 1 wide, so the face towards the laser lies at its centre plus 0.5: a target
        // at -6 ends the beam at -5.5. The laser stands unrotated at x = 0, so local and world x
        // agree.
        EXPECT_NEAR(line->GetPosition(1).x, c.x + 0.5f, 0.05f) << c.tag;
        EXPECT_FLOAT_EQ(line->GetPosition(1).y, 0.2f);
        EXPECT_EQ(reticle->color, c.color) << c.tag;
        const Vec3 screen = Camera::main()->WorldToScreenPoint({c.x + 0.5f, 1, 0});
        EXPECT_NEAR(ret->GetComponent<RectTransform>()->ScreenPosition().x, screen.x, 1.f);
        // The box has to go before the next case: one left at x = -4 would stop the beam ahead of
        // the wall at -8.
        w->Destroy(thing);
    }
    // Nothing in the way: the beam and the reticle stay as they were.
    w.Step(3);
    // -7.5 is the face of the wall just destroyed, so a miss does not stretch the beam back to 50.
    EXPECT_NEAR(line->GetPosition(1).x, -7.5f, 0.05f);
    EXPECT_EQ(reticle->color, Color::White());
}

}  // namespace
}  // namespace isle
