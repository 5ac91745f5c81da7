#pragma once
// A body the physics moves: dynamic (forces, gravity, contacts) or kinematic (follows its transform).
// Its colliders are the ones on its object and on children that have no body of their own.

#include "engine/Component.h"
#include "engine/Math.h"

namespace isle {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
}

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousSpeculative };

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class RigidBody : public Component {
public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;

    RigidBody();
    ~RigidBody() override;

    bool IsKinematic() const { return kinematic_; }
    // Turning dynamic starts from the current transform pose with the last velocity it was given.
    void SetKinematic(bool on);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool on);

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vec3& w);

    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    CollisionDetectionMode GetCollisionDetectionMode() const { return ccdMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Off: none of its colliders reports or takes contacts, and queries pass through them.
    bool DetectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool on);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    // Falls off linearly from the centre to zero at `radius` (no falloff with a radius of 0), measured
    // to the body's nearest point; the lift comes from pushing as if the centre sat lower by
    // `upwardsModifier`.
    void AddExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Requests that take effect at the next physics step; a kinematic body moves there with velocity.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);

    // The world's point about which it turns (its transform's origin).
    Vec3 WorldCenterOfMass() const { return Position(); }
    // In the simulation now (enabled and active).
    bool IsSimulated() const { return record_ != nullptr; }

protected:
    void OnAttach() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    bool kinematic_ = false;
    bool useGravity_ = true;
    bool detectCollisions_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode ccdMode_ = CollisionDetectionMode::Discrete;
    // Kept while out of the simulation or kinematic; handed over when it turns dynamic.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec3 movePosition_{0, 0, 0};
    Quat moveRotation_{1, 0, 0, 0};
    detail::BodyRecord* record_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
};

}  // namespace isle
