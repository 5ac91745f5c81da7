/*
 * Gives the prop a body when it wakes and, on a hit, pushes it along the given velocity after
 * turning that by up to 15 degrees, first about the up axis, then about the right axis. Push and
 * spin draw their strengths separately.
 */
#include "game/vehicles/PhysicsObject.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "physics/Physics.h"

namespace isle {

void PhysicsObject::Awake() {
    if (auto* mesh = GetComponent<MeshCollider>()) mesh->convex = true;
    if (!GetComponent<RigidBody>()) gameObject()->AddComponent<RigidBody>();
}

void PhysicsObject::Hit(Vec3 velocity) {
    Vec3 v = math::AngleAxis(static_cast<float>(Random::Range(-15, 15)), Vector3::up) * velocity;
    v = math::AngleAxis(static_cast<float>(Random::Range(-15, 15)), Vector3::right) * v;
    if (auto* rb = GetComponent<RigidBody>()) {
        rb->AddForce(v * static_cast<float>(Random::Range(30, 60)));
        rb->AddTorque(v * static_cast<float>(Random::Range(30, 60)));
    }
    gameObject()->layer = Physics::IgnoreRaycastLayer;
}

}  // namespace isle
