/*
 * Copies a transform's x and z each frame, at height 0.1.
 */
#include "game/combat/MoveReticle.h"

namespace isle {

void MoveReticle::Update() {
    if (!parentTrans) return;
    const Vec3 p = parentTrans->Position();
    transform()->SetPosition({p.x, 0.1f, p.z});
}

}  // namespace isle
