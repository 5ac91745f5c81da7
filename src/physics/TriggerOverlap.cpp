/*
 * Answers yes or no on whether two placed spheres, boxes or capsules meet. DescribePrimitive reads
 * a Bullet shape into a Primitive, and PrimitivesOverlap orders a pair by kind and picks its test.
 * Round shapes are treated as a point or a core segment with a radius, so their tests compare
 * squared distances; two boxes go through separating axes instead. The box tests take the pose's
 * basis as a pure rotation, so any scale must already be in the shape's sizes.
 */
#include "physics/TriggerOverlap.h"

#include <algorithm>
#include <cmath>

namespace isle::detail {

namespace {

using K = Primitive::Kind;

struct Segment {
    btVector3 a, b;
};

// The ends lie halfHeight either side of the pose's origin; the rounded caps reach a radius beyond
// them.
Segment CoreOf(const Primitive& p) {
    btVector3 along(0, 0, 0);
    along[p.axis] = p.halfHeight;
    return {p.pose * -along, p.pose * along};
}

btVector3 ClosestOnSegment(const Segment& s, const btVector3& p) {
    btVector3 d = s.b - s.a;
    float len2 = d.length2();
    // Clamping keeps the point between the ends. A segment of almost no length would divide by
    // nearly zero, so it counts as its end a.
    float t = len2 > 1e-12f ? std::clamp((p - s.a).dot(d) / len2, 0.f, 1.f) : 0.f;
    return s.a + d * t;
}

// Squared distance between two segments (the classic clamped closest points).
float SegmentSegment2(const Segment& s1, const Segment& s2) {
    btVector3 d1 = s1.b - s1.a, d2 = s2.b - s2.a, r = s1.a - s2.a;
    float a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    float s = 0, t = 0;
    if (a <= 1e-12f && e <= 1e-12f) return r.length2();
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        float c = d1.dot(r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            float b = d1.dot(d2), denom = a * e - b * b;
            // Parallel segments leave denom near zero, so s starts at 0 and the clamping of t
            // settles the rest. For (0,0,0)-(2,0,0) and (5,1,0)-(3,1,0), t = 10 / 4 becomes 1, s =
            // 6 / 4 becomes 1, and the result is 2.
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // t was solved for the s found above; once t is held at an end, s has to be solved
            // again for that end.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    return ((s1.a + d1 * s) - (s2.a + d2 * t)).length2();
}

// Squared distance from a point given in the box's own space to the box.
float PointBoxLocal2(const btVector3& p, const btVector3& half) {
    float d2 = 0;
    for (int i = 0; i < 3; ++i) {
        // An axis adds distance where the point lies outside the box along it: (3, 0, 2) against
        // half (1, 1, 1) gives 4 + 0 + 1 = 5. A point inside gives 0.
        float over = std::abs(p[i]) - half[i];
        if (over > 0) d2 += over * over;
    }
    return d2;
}

bool SphereBox(const btVector3& centre, float radius, const Primitive& box) {
    return PointBoxLocal2(box.pose.invXform(centre), box.half) <= radius * radius;
}

// The distance from a segment to a box is convex along the segment, so a narrowing search finds its
// least value.
bool CapsuleBox(const Primitive& capsule, const Primitive& box) {
    Segment s = CoreOf(capsule);
    btVector3 a = box.pose.invXform(s.a), b = box.pose.invXform(s.b);
    float r2 = capsule.radius * capsule.radius;
    auto at = [&](float t) { return PointBoxLocal2(a.lerp(b, t), box.half); };
    float lo = 0, hi = 1;
    // A round keeps two thirds of the range, so 24 rounds leave about 0.00006 of the segment. A
    // sample within the radius ends the search early.
    for (int i = 0; i < 24; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) <= r2 || at(m2) <= r2) return true;
        if (at(m1) < at(m2)) hi = m2;
        else lo = m1;
    }
    return at(0) <= r2 || at(1) <= r2 || at((lo + hi) * 0.5f) <= r2;
}

// Separating axes of two turned boxes: their six face normals and the nine edge crossings.
bool BoxBox(const Primitive& p, const Primitive& q) {
    const btMatrix3x3& ra = p.pose.getBasis();
    const btMatrix3x3& rb = q.pose.getBasis();
    btVector3 ax[3] = {ra.getColumn(0), ra.getColumn(1), ra.getColumn(2)};
    btVector3 bx[3] = {rb.getColumn(0), rb.getColumn(1), rb.getColumn(2)};
    btVector3 d = q.pose.getOrigin() - p.pose.getOrigin();
    auto separated = [&](const btVector3& axis) {
        float len2 = axis.length2();
        if (len2 < 1e-10f) return false;  // parallel edges: the face axes decide
        float ra2 = 0, rb2 = 0;
        for (int i = 0; i < 3; ++i) {
            ra2 += p.half[i] * std::abs(ax[i].dot(axis));
            rb2 += q.half[i] * std::abs(bx[i].dot(axis));
        }
        // The axis need not have unit length, so both sides carry its length and the tolerance is
        // scaled by it too. The tolerance keeps rounding from parting boxes that touch.
        return std::abs(d.dot(axis)) > ra2 + rb2 + 1e-6f * std::sqrt(len2);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(ax[i]) || separated(bx[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(ax[i].cross(bx[j]))) return false;
    return true;
}

}  // namespace

bool DescribePrimitive(const btCollisionShape* shape, const btTransform& pose, Primitive& out) {
    // The pose is written even when the shape is then refused, so out describes a shape just when
    // the result is true.
    out.pose = pose;
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            out.kind = K::Sphere;
            out.radius = static_cast<const btSphereShape*>(shape)->getRadius();
            return true;
        case BOX_SHAPE_PROXYTYPE:
            out.kind = K::Box;
            out.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCapsuleShape*>(shape);
            out.kind = K::Capsule;
            out.radius = c->getRadius();
            out.halfHeight = c->getHalfHeight();
            out.axis = c->getUpAxis();
            return true;
        }
        default:
            return false;
    }
}

bool PrimitivesOverlap(const Primitive& a, const Primitive& b) {
    // One swap is enough, and it leaves the cases below with a.kind <= b.kind: capsule against
    // sphere becomes sphere against capsule.
    if (b.kind < a.kind) return PrimitivesOverlap(b, a);  // sphere, then box, then capsule
    const btVector3& ca = a.pose.getOrigin();
    switch (a.kind) {
        case K::Sphere:
            if (b.kind == K::Sphere) return (ca - b.pose.getOrigin()).length2() <= (a.radius + b.radius) * (a.radius + b.radius);
            if (b.kind == K::Box) return SphereBox(ca, a.radius, b);
            return (ca - ClosestOnSegment(CoreOf(b), ca)).length2() <= (a.radius + b.radius) * (a.radius + b.radius);
        case K::Box:
            if (b.kind == K::Box) return BoxBox(a, b);
            return CapsuleBox(b, a);
        case K::Capsule:
            return SegmentSegment2(CoreOf(a), CoreOf(b)) <= (a.radius + b.radius) * (a.radius + b.radius);
    }
    return false;
}

}  // namespace isle::detail
