#pragma once
// Whether two primitive shapes overlap, for trigger pairs: a trigger only needs a yes or no, not the
// contact points and depths Bullet's collision algorithms work out. Not for game code.

#include <btBulletDynamicsCommon.h>

namespace isle::detail {

// A sphere, box or capsule placed in the world.
struct Primitive {
    enum class Kind { Sphere, Box, Capsule } kind = Kind::Sphere;
    btTransform pose = btTransform::getIdentity();
    btVector3 half{0, 0, 0};  // box half-extents
    float radius = 0;         // sphere and capsule
    float halfHeight = 0;     // capsule: half the length of its core segment
    int axis = 1;             // capsule: the local axis of its core segment
};

// False when the shape is not one of the three (meshes, compounds, ...).
bool DescribePrimitive(const btCollisionShape* shape, const btTransform& pose, Primitive& out);

// Touching counts as overlapping.
bool PrimitivesOverlap(const Primitive& a, const Primitive& b);

}  // namespace isle::detail
