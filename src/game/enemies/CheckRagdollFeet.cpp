/*
 * Turns foot contacts into knock-downs: touching a rock or brick, or leaving a brick, passes this
 * foot's transform to ShootMe, which needs a RigidBody on it.
 */
#include "game/enemies/CheckRagdollFeet.h"

namespace isle {

void CheckRagdollFeet::OnCollisionEnter(const Collision& collision) {
    if (!rgl || !collision.transform) return;
    const GameObject* other = collision.transform->gameObject();
    if (other->CompareTag("Rock") || other->CompareTag("Brick")) rgl->ShootMe(transform());
}

void CheckRagdollFeet::OnCollisionExit(const Collision& collision) {
    if (!rgl || !collision.gameObject) return;
    if (collision.gameObject->CompareTag("Brick")) rgl->ShootMe(transform());
}

}  // namespace isle
