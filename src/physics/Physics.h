#pragma once
// Queries and settings of the current world's physics, for game code. Including this header brings
// the bodies, colliders and joints too.

#include <vector>

#include "engine/Math.h"
#include "engine/Ray.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/CharacterJoint.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/FixedJoint.h"
#include "physics/MeshCollider.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"

namespace isle {

class Transform;

// Layer masks are bit masks: 1 << layer.
constexpr int kAllLayers = ~0;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the body's transform, else the collider's
    int triangleIndex = -1;          // for triangle meshes only
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;  // never hit by ray casts
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr int AllLayers = kAllLayers;

    // The first hit along the ray within maxDistance.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int layerMask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kAllLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kAllLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first; `out` is cleared first. Returns the count.
    static int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                          float maxDistance = kInfinity, int layerMask = kAllLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                          int layerMask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The colliders touching the sphere, at most `capacity` of them, into the caller's buffer.
    static int OverlapSphereNonAlloc(const Vec3& centre, float radius, Collider** results, int capacity,
                                     int layerMask = kAllLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Whether objects of two layers meet in contacts (collisions and trigger overlaps) in the current
    // world; every two layers meet until the content says otherwise. Queries use their layer masks.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vec3 Gravity();
    static void SetGravity(const Vec3& g);
    // Whether queries asked with UseGlobal see triggers (on by default).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    // Puts moved transforms into the simulation now, so a query sees them before the next step.
    static void SyncTransforms();
};

}  // namespace isle
