/*
 * Ties a collider's life to the physics world and builds the Bullet shapes for box, sphere and
 * capsule. Attaching prepares the collider there and enabling adds it; disabling and destruction
 * go back through `physics_` and do nothing while it is null. `MakeShape` works the scale into the
 * dimensions but leaves `center` out, so the shape sits around its own origin.
 */
#include "physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsInternal.h"
#include "physics/PhysicsWorld.h"
#include "physics/SphereCollider.h"

namespace isle {

Collider::Collider() { receivesFrameHooks_ = false; }

Collider::~Collider() {
    if (physics_) physics_->ForgetCollider(this);
}

void Collider::OnAttach() { world().GetSystem<PhysicsWorld>().PrepareCollider(this); }
void Collider::OnEnable() { world().GetSystem<PhysicsWorld>().AddCollider(this); }

void Collider::OnDisable() {
    if (physics_) physics_->RemoveCollider(this);
}

RigidBody* Collider::AttachedRigidbody() const {
    // Starts at the collider's own object; a disabled body is passed over and the climb goes on.
    for (const Transform* t = transform(); t; t = t->Parent())
        if (auto* rb = t->gameObject()->GetComponent<RigidBody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

Bounds Collider::GetBounds() const {
    Bounds local = LocalBounds();
    Mat4 m = transform()->LocalToWorld();
    Vec3 c = Vec3(m * Vec4(local.center, 1));
    // The world box of a turned box: each axis gathers the absolute spread of the three local axes.
    Vec3 e{0, 0, 0};
    // The columns of `m` carry rotation and scale. Extents (2, 1, 1) turned 90 degrees about z
    // give (1, 2, 1).
    for (int i = 0; i < 3; ++i) e += glm::abs(Vec3(m[i])) * local.extents[i];
    return Bounds(c, e * 2.f);
}

// --- shapes ---

namespace {
float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }
}  // namespace

btCollisionShape* BoxCollider::MakeShape(const Vec3& scale) const {
    Vec3 half = glm::abs(size * scale) * 0.5f;
    half = glm::max(half, Vec3(1e-4f));
    auto* s = new btBoxShape(detail::ToBt(half));
    // Bullet keeps a margin inside the box; keep it smaller than thin boxes.
    s->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return s;
}

btCollisionShape* SphereCollider::MakeShape(const Vec3& scale) const {
    // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    float s = std::max(std::abs(scale.x), MaxAbs(scale.y, scale.z));
    return new btSphereShape(std::max(1e-4f, std::abs(radius) * s));
}

Bounds CapsuleCollider::LocalBounds() const {
    int axis = std::clamp(direction, 0, 2);
    Vec3 e(std::abs(radius));
    e[axis] = std::max(std::abs(radius), std::abs(height) * 0.5f);
    return Bounds(center, e * 2.f);
}

btCollisionShape* CapsuleCollider::MakeShape(const Vec3& scale) const {
    int axis = std::clamp(direction, 0, 2);
    Vec3 a = glm::abs(scale);
    float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
    float r = std::max(1e-4f, std::abs(radius) * across);
    // Bullet wants the height without the caps. Radius 0.5, height 2, along y at scale (1, 3, 2):
    // r is 1, h is 6, the cylinder 4.
    float h = std::abs(height) * a[axis];
    float cylinder = std::max(0.f, h - 2 * r);  // a capsule shorter than its width is a sphere
    if (axis == 0) return new btCapsuleShapeX(r, cylinder);
    if (axis == 2) return new btCapsuleShapeZ(r, cylinder);
    return new btCapsuleShape(r, cylinder);
}

}  // namespace isle
