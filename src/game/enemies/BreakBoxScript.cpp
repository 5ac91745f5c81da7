/*
 * Swaps the box for an instance of its broken prefab at the same pose and pushes the pieces apart;
 * with no prefab set, the box is simply destroyed.
 */
#include "game/enemies/BreakBoxScript.h"

#include <vector>

#include "engine/World.h"
#include "physics/RigidBody.h"

namespace isle {

void BreakBoxScript::Break() {
    const Vec3 at = transform()->Position();
    if (breakedBox) {
        GameObject* broken = world().Instantiate(*breakedBox, at, transform()->Rotation());
        std::vector<RigidBody*> pieces;
        broken->GetComponentsInChildren<RigidBody>(pieces, true);
        for (RigidBody* rb : pieces) rb->AddExplosionForce(150, at, 30, 0, ForceMode::Force);
    }
    world().Destroy(gameObject());
}

}  // namespace isle
