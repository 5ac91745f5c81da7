#pragma once
// The shape of an object for contacts and queries. A collider belongs to the nearest body at or above
// its object, or is static; a trigger reports overlaps and never pushes.

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Math.h"

class btCollisionShape;

namespace isle {

class RigidBody;
class PhysicsWorld;
namespace detail {
struct ColliderRecord;
}

// What a shape was built from; a change rebuilds it at the next step.
struct ShapeKey {
    Vec3 a{0, 0, 0};
    Vec3 b{0, 0, 0};
    float c = 0;
    int d = 0;
    uint64_t e = 0;
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

class Collider : public Component {
public:
    bool isTrigger = false;

    Collider();
    ~Collider() override;

    // The body this collider moves with: its own object's, else the nearest enabled one above it.
    RigidBody* AttachedRigidbody() const;
    Bounds GetBounds() const;
    Vec3 ClosestPointOnBounds(const Vec3& p) const { return GetBounds().ClosestPoint(p); }
    // In the simulation now (enabled and active).
    bool IsSimulated() const { return record_ != nullptr; }

    // The box around the shape in the object's own space, scale not applied.
    virtual Bounds LocalBounds() const = 0;
    // Builds the Bullet shape with the object's world scale applied; the caller owns it.
    virtual btCollisionShape* MakeShape(const Vec3& scale) const = 0;
    virtual ShapeKey Key() const = 0;
    // Solid non-convex meshes cannot be part of a moving body's shape.
    virtual bool IsConcave() const { return false; }
    // The centre of the shape in the object's own space.
    virtual Vec3 LocalCenter() const = 0;

protected:
    void OnAttach() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    detail::ColliderRecord* record_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
};

}  // namespace isle
