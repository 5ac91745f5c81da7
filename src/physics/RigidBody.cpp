/*
 * Passes calls on a body through to its Bullet object while it has a record, and otherwise keeps
 * settings and velocities in fields. The record and world pointers are filled in by PhysicsWorld,
 * a friend, so methods test them before use. Velocities come from Bullet only for a dynamic body
 * with a record, and from the cached fields otherwise. Pushes refuse non-finite input, skip
 * kinematic bodies, refresh the mass, apply the push and then wake the body. MovePosition and
 * MoveRotation only store a request, while SetPosition and SetRotation change the transform and
 * Bullet's pose at once.
 */
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "physics/PhysicsInternal.h"
#include "physics/PhysicsWorld.h"

namespace isle {

namespace {
// Null without a record, so callers can test one pointer and fall back to the cached fields.
btRigidBody* Bt(detail::BodyRecord* r) { return r ? r->rb.get() : nullptr; }

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// A value that is not a finite number (an out-of-reach aim, say) would poison the whole simulation:
// it is refused, and said so.
bool Refused(const RigidBody* b, bool finite, const char* what) {
    if (finite) return false;
    Debug::LogWarning("RigidBody on " + b->gameObject()->name + ": ignored a " + what + " that is not a finite number");
    return true;
}

// A body that can be pushed now: simulated, dynamic, with its mass as the designer last set it.
btRigidBody* Pushable(RigidBody* b, detail::BodyRecord* r, PhysicsWorld* physics) {
    // Bullet turns a push into motion through its stored inverse mass, so an edited mass has to
    // reach it before the push is applied.
    if (!r || r->kinematic || !physics) return nullptr;
    physics->RefreshMass(b);
    return r->rb.get();
}
}  // namespace

RigidBody::RigidBody() { receivesFrameHooks_ = false; }

RigidBody::~RigidBody() {
    // The world pointer is null if the body never joined a world's physics, and then there is
    // nothing to forget.
    if (physics_) physics_->ForgetBody(this);
}

void RigidBody::OnAttach() { world().GetSystem<PhysicsWorld>().PrepareBody(this); }
void RigidBody::OnEnable() { world().GetSystem<PhysicsWorld>().AddBody(this); }

void RigidBody::OnDisable() {
    if (physics_) physics_->RemoveBody(this);
}

void RigidBody::SetKinematic(bool on) {
    if (on == kinematic_) return;
    if (on) {
        // Its own motion comes from the transform now; a later release starts from rest.
        velocity_ = angularVelocity_ = Vec3(0);
    } else if (btRigidBody* rb = Bt(record_)) {
        // The pose it was animated to, not the one Bullet saw last.
        rb->setWorldTransform(detail::ToBt(transform()->Position(), transform()->Rotation()));
    }
    // The flag changes before the refresh, so the world re-enters the body under its new mode. The
    // pose above is likewise written first.
    kinematic_ = on;
    if (physics_) physics_->RefreshBody(this);
}

void RigidBody::SetUseGravity(bool on) {
    useGravity_ = on;
    // A sleeping body would hang in the air after gravity came on, so it is woken.
    if (btRigidBody* rb = Bt(record_); rb && on) rb->activate(true);
}

Vec3 RigidBody::Velocity() const {
    btRigidBody* rb = Bt(record_);
    return rb && !kinematic_ ? detail::FromBt(rb->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(const Vec3& v) {
    if (Refused(this, Finite(v), "velocity")) return;
    // Cached even when Bullet takes it too: a kinematic body, or one without a record, has only
    // this copy.
    velocity_ = v;
    if (btRigidBody* rb = Bt(record_); rb && !kinematic_) {
        rb->setLinearVelocity(detail::ToBt(v));
        // Setting zero leaves a sleeping body asleep; any other velocity needs it awake to move.
        if (glm::dot(v, v) > 0) rb->activate(true);
    }
}

Vec3 RigidBody::AngularVelocity() const {
    btRigidBody* rb = Bt(record_);
    return rb && !kinematic_ ? detail::FromBt(rb->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vec3& w) {
    if (Refused(this, Finite(w), "angular velocity")) return;
    angularVelocity_ = w;
    if (btRigidBody* rb = Bt(record_); rb && !kinematic_) {
        rb->setAngularVelocity(detail::ToBt(w));
        if (glm::dot(w, w) > 0) rb->activate(true);
    }
}

void RigidBody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (btRigidBody* rb = Bt(record_)) {
        // 0 locks an axis and 1 leaves it free, since Bullet multiplies pushes by these factors.
        // FreezePosition sets all three position bits, so all three linear factors become 0.
        auto axis = [c](RigidbodyConstraints f) { return HasFlag(c, f) ? 0.f : 1.f; };
        rb->setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                      axis(RigidbodyConstraints::FreezePositionY),
                                      axis(RigidbodyConstraints::FreezePositionZ)));
        rb->setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                       axis(RigidbodyConstraints::FreezeRotationY),
                                       axis(RigidbodyConstraints::FreezeRotationZ)));
        // A frozen axis also stops what it was doing.
        btVector3 v = rb->getLinearVelocity() * rb->getLinearFactor();
        // With FreezePositionY, a velocity of (3, 2, 0) becomes (3, 0, 0); spin is masked the same
        // way by the angular factor.
        btVector3 w = rb->getAngularVelocity() * rb->getAngularFactor();
        rb->setLinearVelocity(v);
        rb->setAngularVelocity(w);
    }
}

void RigidBody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    ccdMode_ = mode;
    if (btRigidBody* rb = Bt(record_)) {
        if (mode == CollisionDetectionMode::Discrete) {
            // A threshold of 0 turns Bullet's swept test off.
            rb->setCcdMotionThreshold(0);
            rb->setCcdSweptSphereRadius(0);
        } else {
            // Sweep once a step moves it further than half its thinnest size.
            float r = std::max(0.01f, record_->minHalfExtent);
            // Both continuous modes are treated alike. A smallest half extent of 0.5 gives a
            // threshold of 0.25 and a swept sphere of radius 0.4. The 0.01 floor keeps the
            // threshold above 0, which would switch sweeping off.
            rb->setCcdMotionThreshold(r * 0.5f);
            rb->setCcdSweptSphereRadius(r * 0.8f);
        }
    }
}

void RigidBody::SetDetectCollisions(bool on) {
    if (on == detectCollisions_) return;
    detectCollisions_ = on;
    if (physics_) physics_->RefreshBody(this);
}

void RigidBody::Sleep() {
    btRigidBody* rb = Bt(record_);
    if (!rb || kinematic_) return;
    // Motion is cleared first, so the body doesn't carry on with an old velocity when it is next
    // woken.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (btRigidBody* rb = Bt(record_); rb && !kinematic_) {
        rb->forceActivationState(ACTIVE_TAG);
        // Restarts the count of quiet time, or the body could drop back to sleep almost at once.
        rb->setDeactivationTime(0);
    }
}

bool RigidBody::IsSleeping() const {
    btRigidBody* rb = Bt(record_);
    return rb && !kinematic_ && rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    if (Refused(this, Finite(force), "force")) return;
    btRigidBody* rb = Pushable(this, record_, physics_);
    if (!rb) return;
    btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(f); break;
        // Multiplying by the mass cancels Bullet's division by it: an acceleration of 5 on a mass
        // of 2 is a force of 10, which again speeds it up by 5.
        case ForceMode::Acceleration: rb->applyCentralForce(f * std::max(mass, 1e-6f)); break;
        case ForceMode::Impulse: rb->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            // Writing the velocity directly bypasses the axis factors that Bullet applies to
            // forces and impulses, so they are applied here to keep frozen axes still.
            rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor());
            break;
    }
    // Bullet's apply calls don't wake a sleeping body themselves.
    WakeUp();
}

void RigidBody::AddRelativeForce(const Vec3& force, ForceMode mode) {
    // Turns a push given in the body's own axes into world axes; the checks and the waking are
    // left to AddForce.
    AddForce(transform()->Rotation() * force, mode);
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (Refused(this, Finite(torque), "torque")) return;
    btRigidBody* rb = Pushable(this, record_, physics_);
    if (!rb) return;
    btVector3 t = detail::ToBt(torque);
    switch (mode) {
        case ForceMode::Force: rb->applyTorque(t); break;
        case ForceMode::Impulse: rb->applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
            // Adds one fixed step's worth of spin directly, so inertia plays no part: 10 over a
            // step of 0.02 s adds 0.2 radians per second.
            rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor() * Time::FixedDeltaTime());
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
            break;
    }
    WakeUp();
}

void RigidBody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
    AddTorque(transform()->Rotation() * torque, mode);
}

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    if (Refused(this, Finite(force) && Finite(position), "force")) return;
    btRigidBody* rb = Pushable(this, record_, physics_);
    if (!rb) return;
    // Bullet wants the point as an offset from the centre of mass, in world axes. The further the
    // line of the push passes from that centre, the more it spins the body.
    btVector3 rel = detail::ToBt(position) - rb->getCenterOfMassPosition();
    btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force: rb->applyForce(f, rel); break;
        case ForceMode::Impulse: rb->applyImpulse(f, rel); break;
        case ForceMode::Acceleration: rb->applyForce(f * std::max(mass, 1e-6f), rel); break;
        // A velocity change becomes an impulse scaled by mass, so the linear part comes out the
        // same for light and heavy bodies, and the offset still adds spin.
        case ForceMode::VelocityChange: rb->applyImpulse(f * std::max(mass, 1e-6f), rel); break;
    }
    WakeUp();
}

void RigidBody::AddExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (Refused(this, std::isfinite(force) && Finite(centre) && std::isfinite(radius) && std::isfinite(upwardsModifier),
                "explosion"))
        return;
    btRigidBody* rb = Pushable(this, record_, physics_);
    if (!rb) return;
    // Distance to the body's nearest point, so a big body near the blast feels it fully.
    btVector3 lo, hi;
    rb->getAabb(lo, hi);
    // Clamping the centre into the bounding box gives the nearest point of the box, not of the
    // true shape. A centre inside the box is its own nearest point, so its distance is 0 and the
    // push is full.
    Vec3 nearest = record_->solids.empty() ? Position() : glm::clamp(centre, detail::FromBt(lo), detail::FromBt(hi));
    float distance = glm::length(nearest - centre);
    float scale = 1;
    if (radius > 0) {
        if (distance > radius) return;
        // With a radius of 8 and a nearest point 2 away, the scale is 1 - 2/8 = 0.75, so a force
        // of 100 pushes with 75. The distance is taken from the real centre, not the lowered one.
        scale = 1 - distance / radius;
    }
    Vec3 from = centre - Vector3::up * upwardsModifier;
    Vec3 dir = nearest - from;
    // With the centre inside the box and no lift there is no direction yet, so push from the blast
    // towards the body's origin, or straight up if those coincide too. Normalizing a zero vector
    // would give no finite force.
    if (glm::dot(dir, dir) < 1e-12f) dir = Position() - from;
    if (glm::dot(dir, dir) < 1e-12f) dir = Vector3::up;
    AddForceAtPosition(glm::normalize(dir) * (force * scale), nearest, mode);
}

void RigidBody::MovePosition(const Vec3& position) {
    if (Refused(this, Finite(position), "position")) return;
    hasMovePosition_ = true;
    // A later request before the step replaces this one.
    movePosition_ = position;
}

void RigidBody::MoveRotation(const Quat& rotation) {
    if (Refused(this, Finite(rotation), "rotation")) return;
    hasMoveRotation_ = true;
    // Normalized here so the stored request is a pure rotation.
    moveRotation_ = glm::normalize(rotation);
}

Vec3 RigidBody::Position() const { return transform()->Position(); }

Quat RigidBody::Rotation() const { return transform()->Rotation(); }

void RigidBody::SetPosition(const Vec3& p) {
    if (Refused(this, Finite(p), "position")) return;
    transform()->SetPosition(p);
    if (btRigidBody* rb = Bt(record_)) {
        // Starts from Bullet's current pose, so only the origin changes and the rotation stays.
        btTransform t = rb->getWorldTransform();
        t.setOrigin(detail::ToBt(p));
        rb->setWorldTransform(t);
        rb->setInterpolationWorldTransform(t);  // a jump, not a move: it pushes nothing on the way
        // Read back from the transform rather than copied from the argument, so the record matches
        // what the transform reports.
        record_->lastPos = transform()->Position();
        rb->activate(true);
    }
}

void RigidBody::SetRotation(const Quat& q) {
    if (Refused(this, Finite(q), "rotation")) return;
    transform()->SetRotation(q);
    if (btRigidBody* rb = Bt(record_)) {
        btTransform t = rb->getWorldTransform();
        // Bullet gets a unit quaternion, while the origin in its pose is kept.
        t.setRotation(detail::ToBt(glm::normalize(q)));
        rb->setWorldTransform(t);
        rb->setInterpolationWorldTransform(t);  // a jump, not a move: it pushes nothing on the way
        record_->lastRot = transform()->Rotation();
        rb->activate(true);
    }
}

}  // namespace isle
