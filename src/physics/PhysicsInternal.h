#pragma once
// Bookkeeping shared by the physics sources; not for game code.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

namespace isle::detail {

struct BodyRecord;
struct ColliderRecord;

// What a Bullet object stands for; its user pointer points here.
struct Proxy {
    BodyRecord* body = nullptr;          // the body it moves with, if any
    ColliderRecord* collider = nullptr;  // null: the body's own shape, made of its solid colliders
};

// What a sync last found in step: a pose version of a transform (0: nothing yet; a transform's
// first pose is 1), the collider's centre and the last pose kept (the body's, for a child solid).
struct Quiet {
    uint32_t version = 0;
    Vec3 center{0, 0, 0};
    Vec3 pos{0, 0, 0};
    Quat rot{1, 0, 0, 0};
    bool Holds(uint32_t v, const Vec3& c, const Vec3& p, const Quat& q) const {
        return v == version && std::memcmp(&c, &center, sizeof(Vec3)) == 0 && std::memcmp(&p, &pos, sizeof(Vec3)) == 0 &&
               std::memcmp(&q, &rot, sizeof(Quat)) == 0;
    }
    void Keep(uint32_t v, const Vec3& c, const Vec3& p, const Quat& q) {
        version = v;
        center = c;
        pos = p;
        rot = q;
    }
};

struct BodyRecord {
    RigidBody* owner = nullptr;
    Proxy proxy;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderRecord*> solids;  // by child index of the compound
    bool kinematic = false;
    bool detect = true;
    bool inWorld = false;
    bool shapeDirty = true;
    float builtMass = -1, builtDrag = -1, builtAngularDrag = -1;
    Vec3 lastPos{0, 0, 0};  // the pose last taken from or written to the transform
    Quat lastRot{1, 0, 0, 0};
    Vec3 preStepVelocity{0, 0, 0};
    btTransform preStepPose = btTransform::getIdentity();
    bool touching = false;  // had a solid contact in the last step
    bool fullKick = false;  // took this step's gravity in one go
    float minHalfExtent = 0.5f;
    int depth = 0;         // in the hierarchy: bodies are written back parents first
    bool underBody = false;  // a body above it moves it along as its transform's parent
    // The transform's pose version at which it and lastPos/lastRot were last found to need nothing
    // from a sync, with the last pose as it was then: while all three stay, the sync skips the body.
    Quiet quiet;
};

struct ColliderRecord {
    Collider* owner = nullptr;
    uint32_t id = 0;    // never reused: pairs keep it to tell a collider that left
    uint32_t slot = 0;  // in the world's slot table
    Proxy proxy;
    BodyRecord* body = nullptr;  // the body it belongs to; null: static
    bool separate = false;       // an object of its own that moves with the body (triggers, meshes)
    bool trigger = false;
    int childIndex = -1;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // for static and separate colliders; in the world
    // Kept from the last attachment (and through the pool), taken again when nothing changed.
    std::unique_ptr<btCollisionShape> spareShape;
    std::unique_ptr<btCollisionObject> spareObject;
    ShapeKey key;
    Vec3 builtScale{1, 1, 1};
    uint32_t scaleSeen = 0;  // the pose version at which the scale was last found to be builtScale
    Vec3 lastPos{0, 0, 0};
    Quat lastRot{1, 0, 0, 0};
    Quiet quiet;       // as a body's, for a collider of its own
    Quiet childQuiet;  // a solid on a child object: its place in the body's compound
};

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// Bullet's damping keeps (1 - d)^t of the speed after t seconds; drag keeps about e^(-drag t).
inline float DampingFromDrag(float drag) { return drag <= 0 ? 0.f : 1.f - std::exp(-drag); }

}  // namespace isle::detail
