// Which of the race's movers and zones meet in its physics. The race keeps a few pairs apart that no
// rule reacts to (anything in the aim surface, bones and coins); every pair a rule relies on must
// still meet, or its contact hook would never fire.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/BuiltInScenes.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "game/combat/WeaponTrigger.h"
#include "game/enemies/ExlpodeMe.h"
#include "physics/Physics.h"
#include "physics/PhysicsWorld.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

using Match = std::function<bool(const GameObject&)>;

// Walks the world's objects in order and returns the first live one that has a collider and fits
// the match, or null when none does. Whether the object is active is not asked, so a hidden one
// can be returned too.
GameObject* FindAny(World& world, const Match& match) {
    for (auto& o : world.Objects())
        if (!o->IsDestroyed() && o->GetComponent<Collider>() && match(*o)) return o.get();
    return nullptr;
}

// The tag is captured by copy, so the returned match stays valid after the argument is gone.
Match Tagged(std::string tag) {
    return [tag](const GameObject& go) { return go.CompareTag(tag); };
}
Match Named(std::string name) {
    return [name](const GameObject& go) { return go.name == name; };
}
// Looks only at the object itself, not at its parents or children.
template <class T> Match With() {
    return [](const GameObject& go) { return go.GetComponent<T>() != nullptr; };
}

// No contact is simulated here: each row finds one object per side and compares their two layers
// in the collision matrix.
TEST(RaceContacts, EveryPairTheRulesReactToStillMeetsAndOnlyIdlePairsAreKeptApart) {
    test::TestWorld w;
    SceneRegistry registry;
    RegisterBuiltInScenes(registry);
    ASSERT_TRUE(registry.Build(throwrace::kSceneName, w.world()));
    w.Step();
    struct Row {
        const char* what;
        Match mover;
        Match zone;
        bool meets;
    };
    // A weapon is matched in two ways, by the object with the trigger script and by the tagged one
    // with the rigid body, because a layer belongs to a single object and the two may differ.
    const Match weaponHit = With<WeaponTrigger>();
    const Match weaponBody = [](const GameObject& go) { return go.CompareTag("Weapon") && go.GetComponent<RigidBody>(); };
    const Match bone = Tagged("RagDoll");
    // Where both sides use the same match, as with bone against bone, both searches return the
    // same object, so the row checks that layer against itself.
    const Row rows[] = {
        {"a weapon knocks a bone down", weaponHit, bone, true},
        {"a weapon's body strikes a bone", weaponBody, bone, true},
        {"a weapon strikes a shield", weaponHit, Tagged("Shield"), true},
        {"a weapon strikes an obstacle", weaponHit, Tagged("Obstacle"), true},
        {"a weapon lands on the ground", weaponHit, Tagged("Ground"), true},
        {"a weapon's body rests on the ground", weaponBody, Tagged("Ground"), true},
        {"a weapon sets a bomb off", weaponBody, With<ExlpodeMe>(), true},
        {"a weapon goes through an island's goal", weaponBody, Named("Goal"), true},
        {"a weapon flies through a coin", weaponHit, Tagged("Coin"), true},
        {"a falling bone passes a coin", bone, Tagged("Coin"), false},
        {"a thrower jumps at the marker", Tagged("Player"), Tagged("Jump"), true},
        {"a falling bone lands on the ground", bone, Tagged("Ground"), true},
        {"a falling bone strikes a weapon", bone, weaponBody, true},
        {"a falling bone strikes another", bone, bone, true},
        {"a weapon crosses the aim surface", weaponHit, Named("AimSurface"), false},
        {"a thrower crosses the aim surface", Tagged("Player"), Named("AimSurface"), false},
        {"a bone crosses the aim surface", bone, Named("AimSurface"), false},
    };
    const PhysicsWorld& physics = w->GetSystem<PhysicsWorld>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GameObject* mover = FindAny(w.world(), row.mover);
        GameObject* zone = FindAny(w.world(), row.zone);
        // Both must be found before their layers are read; a kind absent from the scene fails the
        // test instead of passing unnoticed.
        ASSERT_TRUE(mover && zone);
        // The matrix answers whether a pair is ignored, hence the negation: for a bone and a coin,
        // meets is false, so the ignore flag must be true.
        EXPECT_EQ(!physics.GetIgnoreLayerCollision(mover->layer, zone->layer), row.meets)
            << mover->name << " (layer " << mover->layer << ") and " << zone->name << " (layer " << zone->layer << ")";
    }
}

// A new scene gets the default: every layer meets every other.
TEST(RaceContacts, AWorldWithoutAMatrixOfItsOwnLetsEveryLayerMeet) {
    test::TestWorld w;
    // Covers all 32 x 32 = 1024 ordered pairs, so both orders of a pair and each layer against
    // itself are asked; the assert stops at the first ignored one.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) ASSERT_FALSE(Physics::GetIgnoreLayerCollision(a, b)) << a << " " << b;
}

}  // namespace
}  // namespace isle
