/*
 * Builds ready-made scene objects so that a test states only what differs from the defaults. Body
 * makes a box-shaped rigid body, and both MakeEnemy and MakeBomb are built on it, for the two
 * bones and for the bomb. Their init callbacks run after the defaults are set, so a test can
 * override any of them.
 */
#pragma once
// Small scenes for the enemy tests: a ragdoll of two bones, plain bodies and bombs.

#include <functional>

#include "engine/Animator.h"
#include "game/enemies/ExlpodeMe.h"
#include "game/enemies/RagdollScript.h"
#include "physics/Physics.h"
#include "support/TestWorld.h"

namespace isle::test {

// The pointers are plain handles to objects made in the test world. anim stays null when the enemy
// is made without an animator.
struct Enemy {
    GameObject* root = nullptr;
    GameObject* hips = nullptr;
    GameObject* spine = nullptr;
    RagdollScript* ragdoll = nullptr;
    Animator* anim = nullptr;

    RigidBody* Hips() const { return hips->GetComponent<RigidBody>(); }
    // Not the opposite of BonesDynamic: with one bone held and the other loose, both return false.
    bool BonesKinematic() const {
        return hips->GetComponent<RigidBody>()->IsKinematic() && spine->GetComponent<RigidBody>()->IsKinematic();
    }
    bool BonesDynamic() const {
        return !hips->GetComponent<RigidBody>()->IsKinematic() && !spine->GetComponent<RigidBody>()->IsKinematic();
    }
};

inline GameObject* Body(TestWorld& w, const char* name, Vec3 pos, bool gravity = false, Transform* parent = nullptr,
                        float size = 0.5f) {
    auto* go = w.Create(name, parent);
    go->transform()->SetPosition(pos);
    go->AddComponent<RigidBody>([&](RigidBody& rb) { rb.SetUseGravity(gravity); });
    go->AddComponent<BoxCollider>([&](BoxCollider& c) { c.size = Vec3(size); });
    return go;
}

// An enemy standing at `pos`, tagged "Enemy", its bones weightless so pushes read plainly.
inline Enemy MakeEnemy(TestWorld& w, Vec3 pos, std::function<void(RagdollScript&)> init = {}, bool animator = true) {
    Enemy e;
    e.root = w.Create("Enemy");
    e.root->tag = "Enemy";
    e.root->transform()->SetPosition(pos);
    // Positions are set in world space after parenting, so the spine ends up 2 above pos, not 3.
    e.hips = Body(w, "Hips", pos + Vec3(0, 1, 0), false, e.root->transform());
    e.spine = Body(w, "Spine", pos + Vec3(0, 2, 0), false, e.hips->transform());
    for (auto* bone : {e.hips, e.spine}) bone->tag = "RagDoll";
    if (animator) {
        auto controller = std::make_shared<AnimatorController>();
        controller->State("Idle", 1).Trigger("Hit");
        e.anim = e.root->AddComponent<Animator>([&](Animator& a) { a.controller = controller; });
    }
    e.ragdoll = e.root->AddComponent<RagdollScript>([&](RagdollScript& r) {
        r.parentRagdoll = e.hips->transform();
        if (init) init(r);
    });
    return e;
}

// A bomb at `pos` with a box collider and a body held still, on `layer`.
inline ExlpodeMe* MakeBomb(TestWorld& w, Vec3 pos, std::function<void(ExlpodeMe&)> init = {}, int layer = 8) {
    auto* go = Body(w, "Bomb", pos);
    go->tag = "Bomb";
    go->layer = layer;
    go->GetComponent<RigidBody>()->SetKinematic(true);
    return go->AddComponent<ExlpodeMe>([&](ExlpodeMe& b) {
        // Set before init, so a test can narrow the mask to a single layer.
        b.layerCheck = kAllLayers;
        if (init) init(b);
    });
}

}  // namespace isle::test
