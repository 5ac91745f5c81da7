#pragma once
// What a contact hook is told: the other side of the contact, seen from the object receiving it.

#include "engine/Math.h"

namespace isle {

class Collider;
class RigidBody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // points away from the other collider, towards this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;  // negative while the two overlap
};

struct Collision {
    static constexpr int kMaxContacts = 8;

    Collider* collider = nullptr;      // the other collider
    RigidBody* rigidbody = nullptr;    // the body it belongs to, if any
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other body's transform, else the other collider's
    Vec3 relativeVelocity{0, 0, 0};    // the other's velocity minus this one's, just before the contact
    int contactCount = 0;
    ContactPoint contacts[kMaxContacts];

    // An empty contact for an index out of range.
    ContactPoint GetContact(int i) const { return i >= 0 && i < contactCount ? contacts[i] : ContactPoint{}; }
};

}  // namespace isle
