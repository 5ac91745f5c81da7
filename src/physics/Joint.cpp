/*
 * Hands joints to the physics world and sets the limits of Bullet's six-axis constraint. Enabling
 * adds the joint; disabling and destruction remove it through `physics_`, if that is set. Both
 * `Configure` methods pin the three linear axes by giving them equal limits, and differ in how far
 * the angular ones may turn.
 */
#include "physics/Joint.h"

#include <algorithm>

#include "engine/World.h"
#include "physics/CharacterJoint.h"
#include "physics/FixedJoint.h"
#include "physics/PhysicsInternal.h"
#include "physics/PhysicsWorld.h"

namespace isle {

Joint::Joint() { receivesFrameHooks_ = false; }

Joint::~Joint() {
    if (physics_) physics_->RemoveJoint(this);
}

void Joint::OnEnable() { world().GetSystem<PhysicsWorld>().AddJoint(this); }

void Joint::OnDisable() {
    if (physics_) physics_->RemoveJoint(this);
}

void CharacterJoint::Configure(btGeneric6DofSpring2Constraint& c) const {
    // Bullet's middle axis locks up at a right angle, so swing1 stays a little short of it.
    float low = std::min(lowTwistLimit, highTwistLimit), high = std::max(lowTwistLimit, highTwistLimit);
    // A swing limit reaches equally far both ways, so its sign is dropped: -40 allows -40 to 40
    // degrees, and a swing1 of 120 is cut to 85.
    float s1 = std::clamp(std::abs(swing1Limit), 0.f, 85.f), s2 = std::clamp(std::abs(swing2Limit), 0.f, 180.f);
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    c.setAngularLowerLimit(btVector3(low * kDeg2Rad, -s1 * kDeg2Rad, -s2 * kDeg2Rad));
    c.setAngularUpperLimit(btVector3(high * kDeg2Rad, s1 * kDeg2Rad, s2 * kDeg2Rad));
}

void FixedJoint::Configure(btGeneric6DofSpring2Constraint& c) const {
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    c.setAngularLowerLimit(btVector3(0, 0, 0));
    c.setAngularUpperLimit(btVector3(0, 0, 0));
}

}  // namespace isle
