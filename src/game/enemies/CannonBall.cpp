/*
 * The first collision spawns the effect, facing along the contact normal or straight up without
 * contacts, and destroys the ball; later collisions return early.
 */
#include "game/enemies/CannonBall.h"

#include "engine/World.h"

namespace isle {

void CannonBall::OnCollisionEnter(const Collision& collision) {
    if (hit_) return;
    hit_ = true;
    if (deathEffect) {
        const Vec3 normal = collision.contactCount > 0 ? collision.GetContact(0).normal : Vector3::up;
        world().Instantiate(*deathEffect, transform()->Position(), math::LookRotation(normal));
    }
    world().Destroy(gameObject());
}

}  // namespace isle
