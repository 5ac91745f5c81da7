/*
 * Finds where the middle joint belongs with the law of cosines, then turns the upper bone towards
 * that point and the lower bone towards the target. The lower bone hangs under the upper one, so
 * joint positions are read again between the two turns. It runs in LateUpdate, after the world's
 * animation pass, and works from the pose that pass left.
 */
#include "engine/TwoBoneIK.h"

#include <cmath>

#include "engine/Transform.h"

namespace isle {

namespace {
constexpr float kEps = 1e-6f;

// The part of v across the unit direction d.
Vec3 Across(const Vec3& v, const Vec3& d) { return v - d * glm::dot(v, d); }
}  // namespace

void TwoBoneIK::LateUpdate() { Solve(); }

void TwoBoneIK::Solve() {
    if (!upper || !lower || !tip || !target || weight <= 0) return;
    const Vec3 a = upper->Position();
    const Vec3 b = lower->Position();
    const Vec3 c = tip->Position();
    const Vec3 t = target->Position();
    const float l1 = math::Distance(a, b);
    const float l2 = math::Distance(b, c);
    const Vec3 toTarget = t - a;
    const float d = math::Magnitude(toTarget);
    // A bone without length or a target on the first joint would lead to a division by zero, so
    // the pose is kept.
    if (l1 < kEps || l2 < kEps || d < kEps) return;
    const Vec3 dir = toTarget / d;

    // The side the middle joint goes to: towards the hint, else where it bends now.
    Vec3 bend = Across(hint ? hint->Position() - a : b - a, dir);
    // A hint in line with the target gives no side. The present bend is tried next, then up, and
    // right for a limb that points straight up.
    if (math::Magnitude(bend) < kEps) bend = Across(b - a, dir);
    if (math::Magnitude(bend) < kEps) bend = Across(Vector3::up, dir);
    if (math::Magnitude(bend) < kEps) bend = Across(Vector3::right, dir);
    bend = math::Normalized(bend);

    Vec3 mid;
    if (d >= l1 + l2) {
        mid = a + dir * l1;  // out of reach: straight at it
    } else {
        // A target too near is treated as the closest distance the tip can reach: bones of 3 and 1
        // give about 2.
        const float reach = std::fmax(d, std::fabs(l1 - l2) + kEps);
        // With both bones and the reach at 1 the cosine is 0.5, a 60 degree angle at the first
        // joint. The clamps keep rounding from giving the square root a negative number.
        const float cosA = std::fmin(1.f, std::fmax(-1.f, (l1 * l1 + reach * reach - l2 * l2) / (2 * l1 * reach)));
        const float sinA = std::sqrt(std::fmax(0.f, 1 - cosA * cosA));
        mid = a + (dir * cosA + bend * sinA) * l1;
    }

    const Quat upperFrom = upper->Rotation();
    const Quat upperTo = math::FromToRotation(b - a, mid - a) * upperFrom;
    upper->SetRotation(weight >= 1 ? upperTo : math::Slerp(upperFrom, upperTo, weight));

    const Vec3 b2 = lower->Position();
    const Vec3 c2 = tip->Position();
    const Vec3 goal = d >= l1 + l2 ? a + dir * (l1 + l2) : t;
    const Quat lowerFrom = lower->Rotation();
    const Quat lowerTo = math::FromToRotation(c2 - b2, goal - b2) * lowerFrom;
    lower->SetRotation(weight >= 1 ? lowerTo : math::Slerp(lowerFrom, lowerTo, weight));
}

}  // namespace isle
