/*
 * Forwards static calls to the PhysicsWorld of the current world, which Current() looks up anew
 * each time, so no pointer is held between calls. With no current world the setters and the sync
 * do nothing and the queries report no hit, while the settings that are read fall back to fixed
 * values. The overloads that take a Ray unpack it and go through those taking an origin and a
 * direction. Masks, distances and trigger choices are passed on unchanged.
 */
#include "physics/Physics.h"

#include "engine/World.h"
#include "physics/PhysicsWorld.h"

namespace isle {

namespace {
PhysicsWorld* Current() {
    World* w = World::Current();
    return w ? &w->GetSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* p = Current()) p->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* p = Current();
    return p && p->GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    PhysicsWorld* p = Current();
    return p && p->Raycast(origin, direction, &hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    PhysicsWorld* p = Current();
    // A null hit tells the world that just the yes or no is wanted.
    return p && p->Raycast(origin, direction, nullptr, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, q);
}

int Physics::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out, float maxDistance,
                        int layerMask, QueryTriggerInteraction q) {
    // Cleared here as well, so that without a current world the caller's vector does not keep the
    // hits of an earlier query.
    out.clear();
    PhysicsWorld* p = Current();
    return p ? p->RaycastAll(origin, direction, out, maxDistance, layerMask, q) : 0;
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, int layerMask,
                        QueryTriggerInteraction q) {
    return RaycastAll(ray.origin, ray.direction, out, maxDistance, layerMask, q);
}

int Physics::OverlapSphereNonAlloc(const Vec3& centre, float radius, Collider** results, int capacity, int layerMask,
                                   QueryTriggerInteraction q) {
    PhysicsWorld* p = Current();
    return p ? p->OverlapSphere(centre, radius, results, capacity, layerMask, q) : 0;
}

Vec3 Physics::Gravity() {
    PhysicsWorld* p = Current();
    // Without a world this is 9.81 down the y axis, not zero.
    return p ? p->Gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
    if (PhysicsWorld* p = Current()) p->SetGravity(g);
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* p = Current();
    // Without a world the answer is true, the same as the default the header gives.
    return !p || p->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool on) {
    if (PhysicsWorld* p = Current()) p->queriesHitTriggers = on;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* p = Current()) p->SyncTransforms();
}

}  // namespace isle
