#include "game/combat/AddForceOnTouch.h"

#include "engine/Random.h"
#include "game/combat/ProjectileMath.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/RigidBody.h"

namespace isle {

Transform* AddForceOnTouch::Anchor() const {
    // A shorter rig than area, weapon and three more: the topmost transform there is.
    Transform* t = transform();
    for (int i = 0; i < 4 && t->Parent(); ++i) t = t->Parent();
    return t;
}

void AddForceOnTouch::Colliding(Collider* collider) {
    DamageOnTouch::Colliding(collider);
    if (!collider) return;
    // The batting follows every contact, in the target mask or not, but never the swinging
    // character's own body: a boss would knock its own arm off.
    if (IsIgnored(collider->gameObject())) return;
    if (RigidBody* body = collider->AttachedRigidbody()) Bat(body);
}

void AddForceOnTouch::Bat(RigidBody* body) {
    for (const Ref<RigidBody>& b : batted_)
        if (b.Get() == body) return;
    const float distance = Random::Range(MinDist, MaxDist);
    Transform* anchor = Anchor();
    const Vec3 destination = anchor->Position() + anchor->Forward() * distance;
    // From where the body is, not from the area's centre: a body at the area's edge would otherwise
    // come down off the destination by as much as it stood off the centre.
    const auto velocity =
        ProjectileMath::LaunchVelocity(body->Position(), destination, Angel, glm::length(Physics::Gravity()));
    // Too high for the angle: no speed lands there, so the body is left as it was.
    if (!velocity) return;
    lastDistance_ = distance;
    lastDestination_ = destination;
    batted_.emplace_back(body);
    body->SetKinematic(false);
    body->drag = 0;
    body->SetVelocity(*velocity);
}

}  // namespace isle
