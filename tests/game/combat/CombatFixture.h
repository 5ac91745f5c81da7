#pragma once
// A small throwing range: the object pool with weapon copies, the weapon list, a ground to land on
// and throwers whose animator plays a short throw clip ("WeaponThrow" at its release) and a
// pulling clip ("WeaponCatch" when the weapon is back in the hand).

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "game/combat/ThrowController.h"
#include "game/combat/WeaponMgr.h"
#include "game/combat/WeaponScript.h"
#include "game/combat/WeaponTrigger.h"
#include "game/core/ObjectPooler.h"
#include "physics/Physics.h"
#include "support/TestWorld.h"

namespace isle::test {

// Release moment of the throw clip and catch moment of the pulling clip, in seconds.
inline constexpr float kThrowRelease = 0.1f;
inline constexpr float kCatchAt = 0.3f;

AnimatorControllerRef ThrowerAnimatorController();

// A weapon: a body with a box, a model and a trail, and a hit zone with a WeaponTrigger.
PrefabRef MakeWeaponPrefab(std::string name, bool destroyMe = false);

class CombatFixture : public ::testing::Test {
protected:
    CombatFixture();

    // A thrower standing at `pos`, facing +z, with a hand socket and a launch point in front of it.
    ThrowController* MakeThrower(std::string name, std::string tag, Vec3 pos, bool ai,
                                 const std::function<void(ThrowController&)>& init = {});
    ThrowController* MakePlayer(const std::function<void(ThrowController&)>& init = {}) {
        return MakeThrower("Player", "Player", {0, 0, 0}, false, init);
    }
    GameObject* MakeGround(float y = 0);
    // A static box or trigger tagged `tag`.
    GameObject* MakeBox(std::string name, std::string tag, Vec3 pos, Vec3 size, bool trigger);

    // The weapon socketed in the thrower's hand, or none.
    static WeaponScript* Held(ThrowController* t);
    // Press, hold a few frames, release: one throw as a player makes it.
    void Throw(Vec2 at = {540, 900}, int holdFrames = 5);
    int FreeWeapons() const;

    TestWorld w;
    ObjectPooler* pool = nullptr;
    WeaponMgr* mgr = nullptr;
};

}  // namespace isle::test
