#pragma once
// Ties this object's body to another (or to the world when none is set), as ragdoll bones are tied.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class btGeneric6DofSpring2Constraint;

namespace isle {

class RigidBody;
class PhysicsWorld;

class Joint : public Component {
public:
    Ref<RigidBody> connectedBody;
    Vec3 anchor{0, 0, 0};          // in this object's own space
    bool enableCollision = false;  // whether the two bodies still collide with each other

    Joint();
    ~Joint() override;

    // Whether the joint is holding the two bodies now.
    bool IsConnected() const { return constraint_ != nullptr; }

    // Sets the limits of the six axes; the frame's x is the twist axis.
    virtual void Configure(btGeneric6DofSpring2Constraint& c) const = 0;
    // The joint's axes in this object's own space: x, then y.
    virtual Vec3 PrimaryAxis() const { return {1, 0, 0}; }
    virtual Vec3 SecondaryAxis() const { return {0, 1, 0}; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    btGeneric6DofSpring2Constraint* constraint_ = nullptr;
    RigidBody* builtWith_ = nullptr;
    bool registered_ = false;
};

}  // namespace isle
