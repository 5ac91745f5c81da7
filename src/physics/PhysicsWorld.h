#pragma once
// The world's physics on Bullet. Each fixed step: push kinematic bodies and moved static colliders
// from their transforms, step Bullet once, write dynamic bodies back to their transforms, then raise
// trigger and collision enter/exit by comparing this step's touching pairs with the last step's.

#include <memory>
#include <vector>

#include "engine/World.h"
#include "physics/Physics.h"

namespace isle {

class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void OnPhysicsStep(float dt) override;

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);
    bool queriesHitTriggers = true;

    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction q);
    int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out, float maxDistance,
                   int layerMask, QueryTriggerInteraction q);
    int OverlapSphere(const Vec3& centre, float radius, Collider** results, int capacity, int layerMask,
                      QueryTriggerInteraction q);
    // Applies pending joins, leaves and moved transforms without stepping.
    void SyncTransforms();

    // Which layers meet in contacts (collisions and trigger overlaps): every two layers meet until
    // the content says otherwise. Queries go by their own layer masks.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Bullet bodies and shapes made so far: a pooled object coming back, or a body switched between
    // kinematic and dynamic, makes none.
    struct Stats {
        long bodiesMade = 0;
        long shapesMade = 0;
    };
    Stats BuildStats() const;

    // Pairs touching after the last step (collisions and trigger overlaps).
    int TouchingPairCount() const;

    // Membership, called by the components as they are enabled and disabled. A disabled body or
    // collider keeps its Bullet objects (a pooled object comes back to them) until it is forgotten,
    // as it is destroyed.
    void AddBody(RigidBody* b);
    // As a body or collider is attached: its records are made now and kept aside, so one first
    // switched on in play (a part shown by a blast) makes nothing then.
    void PrepareBody(RigidBody* b);
    void PrepareCollider(Collider* c);
    void RemoveBody(RigidBody* b);
    void ForgetBody(RigidBody* b);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ForgetCollider(Collider* c);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    // A body's settings changed in a way Bullet only takes on re-entry (kinematic, detection).
    void RefreshBody(RigidBody* b);
    // Takes up edited mass and drag now, before a push that depends on them.
    void RefreshMass(RigidBody* b);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0, -9.81f, 0};
};

}  // namespace isle
