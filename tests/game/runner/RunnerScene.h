/*
 * Builds the worlds the runner tests play in and wires a complete runner from plain objects.
 * RunnerWorld sets up the pool and the floor; its Runner method places a root and hands it to
 * BuildRunner with the same tube prefab the pool holds, so a tap can draw a matching tube. Tests
 * step once, call StartLevel, then tap and step. The child names are a contract: the lookups at
 * the end and the tests find Tubes, Character, Character/Model and Probe by path, so renaming one
 * breaks them.
 */
#pragma once
// Small runner worlds: a pool of tubes and runners, a floor, obstacles, pads and a finish line, with
// the runner built as the mode builds it: a root that moves, a stack of tubes with a base, and a
// character riding on top with its hit box and a one-bone ragdoll.

#include <string>

#include "engine/TwoBoneIK.h"
#include "game/core/ObjectPooler.h"
#include "game/runner/Boost.h"
#include "game/runner/PlayerAddNewTube.h"
#include "game/runner/PlayerCheckCol.h"
#include "game/runner/PlayerMove.h"
#include "game/runner/PlayerSpawnerControl.h"
#include "game/runner/RemoveParentOnColl.h"
#include "game/ui/GUIManager.h"
#include "physics/BoxCollider.h"
#include "support/TestWorld.h"

namespace isle::test {

inline PrefabRef TubePrefab(std::string name = "Tube") {
    return MakePrefab(std::move(name), [](GameObject& tube) {
        tube.AddComponent<RigidBody>([](RigidBody& rb) { rb.SetUseGravity(false); });
        tube.GetComponent<RigidBody>()->SetKinematic(true);
        tube.AddComponent<BoxCollider>([](BoxCollider& c) { c.size = {0.9f, 0.5f, 0.9f}; });
        GameObject* trig = World::Require().CreateObject("Trigger", tube.transform());
        trig->tag = "Player";
        trig->AddComponent<BoxCollider>([](BoxCollider& c) {
            c.size = {1.f, 0.4f, 1.f};
            c.isTrigger = true;
        });
        // RootTrans is the tube itself rather than the trigger child, so the whole tube leaves the
        // stack.
        tube.AddComponent<RemoveParentOnColl>([&](RemoveParentOnColl& r) { r.RootTrans = tube.transform(); });
    }, "Tube");
}

// Tests fill this with designated initializers, which have to follow the order of the fields here.
struct RunnerSpec {
    float speed = 5;
    bool isAI = false;
    int maxTube = 10;
    float delayAdd = 0.5f;
};

// The order matters: PlayerCheckCol takes the ragdoll, the hips and the leg solver, and
// PlayerAddNewTube takes the character's body and the tube parent, so those have to exist first.
inline void BuildRunner(GameObject& root, const PrefabRef& tube, RunnerSpec runner) {
    World& w = World::Require();
    GameObject* tubes = w.CreateObject("Tubes", root.transform());
    w.CreateObject("Base", tubes->transform());

    GameObject* character = w.CreateObject("Character", root.transform());
    character->tag = "Player";
    character->transform()->SetLocalPosition({0, 0.25f, 0});
    auto* body = character->AddComponent<RigidBody>([](RigidBody& rb) {
        // Only vertical movement stays free: the character can be lifted and settle on the stack,
        // while the root carries it forward.
        rb.SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX |
                          RigidbodyConstraints::FreezePositionZ);
    });
    body->SetKinematic(true);
    character->AddComponent<BoxCollider>([](BoxCollider& c) {
        // The underside lies at 0.06 - 0.06 = 0, the character's own origin, so its local y at
        // rest equals the height of what it stands on, for example 1.0 on two tubes.
        c.size = {0.5f, 0.12f, 0.5f};
        c.center = {0, 0.06f, 0};
    });
    GameObject* hit = w.CreateObject("HitBox", character->transform());
    hit->tag = "Player";
    hit->AddComponent<BoxCollider>([](BoxCollider& c) {
        // Spans 0.25 to 1.45 above the character's origin. The gap below keeps the box off a wall
        // that is level with the tube underfoot, and the hips' collider, from 1.5 to 1.7, stays
        // above it.
        c.size = {0.5f, 1.2f, 0.5f};
        c.center = {0, 0.85f, 0};
        c.isTrigger = true;
    });
    GameObject* model = w.CreateObject("Model", character->transform());
    GameObject* hips = w.CreateObject("Hips", model->transform());
    hips->tag = "Player";
    hips->transform()->SetLocalPosition({0, 1.6f, 0});
    hips->AddComponent<RigidBody>([](RigidBody& rb) { rb.mass = 1; });
    hips->GetComponent<RigidBody>()->SetKinematic(true);
    hips->AddComponent<BoxCollider>([](BoxCollider& c) { c.size = {0.2f, 0.2f, 0.2f}; });
    auto* ragdoll = model->AddComponent<RagdollScript>([&](RagdollScript& r) { r.parentRagdoll = hips->transform(); });
    // A leg for the solver: thigh, shin, foot, reaching for a target under the hips.
    GameObject* thigh = w.CreateObject("Thigh", model->transform());
    thigh->transform()->SetLocalPosition({0.15f, 1.0f, 0});
    GameObject* shin = w.CreateObject("Shin", thigh->transform());
    shin->transform()->SetLocalPosition({0, -0.45f, 0});
    GameObject* foot = w.CreateObject("Foot", shin->transform());
    foot->transform()->SetLocalPosition({0, -0.45f, 0});
    GameObject* footTarget = w.CreateObject("FootTarget", model->transform());
    // The leg is 0.45 + 0.45 = 0.9 long and the target about 0.73 from the thigh, so it is within
    // reach with the knee bent.
    footTarget->transform()->SetLocalPosition({0.15f, 0.3f, 0.2f});
    auto* ik = model->AddComponent<TwoBoneIK>([&](TwoBoneIK& k) {
        k.upper = thigh->transform();
        k.lower = shin->transform();
        k.tip = foot->transform();
        k.target = footTarget->transform();
    });
    character->AddComponent<PlayerCheckCol>([&](PlayerCheckCol& c) {
        c.RagDoll = ragdoll;
        c.HeadRagDoll = hips->transform();
        c.Iks = {Ref<TwoBoneIK>(ik)};
    });

    // Touches the floor's pads: tubes and the character ride above them.
    GameObject* probe = w.CreateObject("Probe", root.transform());
    probe->tag = "Player";
    probe->AddComponent<RigidBody>([](RigidBody& rb) { rb.SetUseGravity(false); });
    probe->GetComponent<RigidBody>()->SetKinematic(true);
    probe->AddComponent<BoxCollider>([](BoxCollider& c) {
        // Spans -0.3 to -0.1, below the floor's surface at 0, so it overlaps pads sunk into the
        // floor but not walls standing on it.
        c.size = {0.5f, 0.2f, 0.5f};
        c.center = {0, -0.2f, 0};
        c.isTrigger = true;
    });

    root.AddComponent<PlayerMove>([&](PlayerMove& m) {
        m.Speed = runner.speed;
        m.isAI = runner.isAI;
        m.TargetPos = {0, 0, 40};
    });
    root.AddComponent<PlayerAddNewTube>([&](PlayerAddNewTube& a) {
        // Despite its name, this field is given the character's rigid body, not a tube.
        a.mainTubeTrans = body;
        a.tubeTemplate = tube;
        a.parentTubes = tubes->transform();
        a.isAI = runner.isAI;
        a.maxTube = runner.maxTube;
        a.delayAdd = runner.delayAdd;
    });
}

struct RunnerWorld {
    // Declared first, so the world is constructed before the other members and destroyed after
    // them.
    TestWorld w;
    PrefabRef tube = TubePrefab();
    ObjectPooler* pool = nullptr;
    GameObject* poolRoot = nullptr;

    explicit RunnerWorld(int tubes = 12, uint64_t seed = 1) : w(TestWorldOptions{.seed = seed}) {
        poolRoot = w.Create("Pool");
        pool = poolRoot->AddComponent<ObjectPooler>([&](ObjectPooler& p) {
            p.parentPooledObj = poolRoot->transform();
            p.itemsToPool.push_back({tube, tubes, false, true});
        });
        // The floor, its top at y = 0.
        GameObject* floor = w.Create("Floor");
        floor->tag = "Ground";
        // Along z the floor runs from -20 to 60, which covers the start line at -10 and the
        // built-in target at 40.
        floor->transform()->SetPosition({0, -0.5f, 20});
        floor->AddComponent<BoxCollider>([](BoxCollider& c) { c.size = {20, 1, 80}; });
    }

    // A runner made in place (not from the pool), at the start line unless told otherwise.
    GameObject* Runner(std::string name, RunnerSpec runner = {}, Vec3 at = {0, 0, -10}) {
        GameObject* root = w.Create(std::move(name));
        root->tag = "Player";
        root->transform()->SetPosition(at);
        BuildRunner(*root, tube, runner);
        return root;
    }
    // The position is the block's centre, so a block standing on the floor needs a y of half its
    // height. Walls are solid; finish lines, coins and pads pass true to be triggers.
    GameObject* Block(std::string name, std::string tag, Vec3 center, Vec3 size, bool trigger = false) {
        GameObject* go = w.Create(std::move(name));
        go->tag = std::move(tag);
        go->transform()->SetPosition(center);
        go->AddComponent<BoxCollider>([&](BoxCollider& c) {
            c.size = size;
            c.isTrigger = trigger;
        });
        return go;
    }
    // Prepares and starts the level, as the level card's button does.
    void StartLevel() {
        GameEvent::Trigger("SectionPrepare", "RESTART");
        w.Step();
        GameEvent::Trigger("SectionStart");
        w.Step();
    }
};

// Reads the component's own counter, not the children of the stack, which also include the base.
inline int Tubes(GameObject* runner) { return runner->GetComponent<PlayerAddNewTube>()->numOfTubes; }
inline Transform* Stack(GameObject* runner) { return runner->transform()->Find("Tubes"); }
inline Transform* CharacterOf(GameObject* runner) { return runner->transform()->Find("Character"); }

}  // namespace isle::test
