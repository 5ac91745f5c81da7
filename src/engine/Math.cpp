/*
 * Implements the scalar, vector, colour and rotation helpers. Most interpolation goes through
 * Clamp01, so a factor outside [0, 1] stops at an end instead of overshooting. Normalized gives
 * either a unit vector or exact zero, and the rotation builders rely on that to detect a missing
 * direction and return identity.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>

namespace isle {

Color Color::FromHSV(float h, float s, float v, float a) {
    // Hue counts in whole turns and wraps: 1.25 and -0.75 both become 0.25.
    h = h - std::floor(h);
    float c = v * s;
    float hp = h * 6.f;
    float x = c * (1.f - std::fabs(std::fmod(hp, 2.f) - 1.f));
    float r = 0, g = 0, b = 0;
    // Each sixth of the wheel has one full channel and one partial. Hue 0.25 gives hp 1.5, sector
    // 1 and x = c / 2, so full s and v yield (0.5, 1, 0). The modulo covers a tiny negative hue
    // that rounds up to 1 and makes hp 6.
    switch (static_cast<int>(hp) % 6) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    float m = v - c;
    return {r + m, g + m, b + m, a};
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic is flat at both ends: 0.25 eases to 0.15625, while 0.5 stays 0.5.
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids overshoot and lets callers compare for arrival exactly.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Floor rather than truncation keeps negatives in range: -30 over 360 gives 330. The clamp absorbs
// rounding at the edges.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    // Takes the shorter way round: 350 to 10 gives 20, and 10 to 350 gives 340, hence -20.
    return d > 180.f ? d - 360.f : d;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float dot = Clamp(glm::dot(na, nb), -1.f, 1.f);
    float theta = std::acos(dot) * t;
    // What remains of nb at right angles to na. Scaled to unit length, it forms with na the two
    // axes of the turn; length is blended separately. From (2, 0, 0) to (0, 4, 0) at 0.5 the
    // result has length 3 at 45 degrees.
    Vec3 rel = nb - na * dot;
    float relLen = glm::length(rel);
    Vec3 dir = relLen < 1e-6f ? na : na * std::cos(theta) + (rel / relLen) * std::sin(theta);
    return dir * (la + (lb - la) * t);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // The zero test matters for a negative maxDistance, where the first test fails and the
    // division would be 0 / 0.
    if (len <= maxDistance || len == 0.f) return target;
    return current + d / len * maxDistance;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
    float sq = glm::dot(n, n);
    // Returning v here, where Project returns zero, keeps the two results adding up to v.
    if (sq < 1e-12f) return v;
    return v - n * (glm::dot(v, n) / sq);
}

Vec3 Project(const Vec3& v, const Vec3& n) {
    float sq = glm::dot(n, n);
    if (sq < 1e-12f) return Vector3::zero;
    return n * (glm::dot(v, n) / sq);
}

// Holds for a unit n: (1, -1, 0) off (0, 1, 0) becomes (1, 1, 0).
Vec3 Reflect(const Vec3& d, const Vec3& n) { return d - 2.f * glm::dot(d, n) * n; }

Vec3 Normalized(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3::zero;
}

float Magnitude(const Vec3& v) { return glm::length(v); }
float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis)); }

Quat Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up) * AngleAxis(x, Vector3::right) * AngleAxis(z, Vector3::forward);
}
Quat Euler(const Vec3& d) { return Euler(d.x, d.y, d.z); }

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // Rounding noise just below zero would otherwise read as almost 360 instead of 0.
    if (r >= 360.f - 1e-4f) r = 0.f;
    return r;
}

Vec3 EulerAngles(const Quat& qIn) {
    // Matrix of q = Ry * Rx * Rz; row 1, column 2 gives -sin(x).
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    float sx = -m[2][1];
    sx = Clamp(sx, -1.f, 1.f);
    // asin yields -90 to 90 only, so the angles may differ from those fed to Euler(): (100, 0, 0)
    // comes back as about (80, 180, 180), the same rotation.
    float x = std::asin(sx);
    float y, z;
    // Both atan2 pairs below carry a factor cos(x), which vanishes near a pitch of 90 degrees and
    // would leave only noise.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 z = Normalized(forward);
    if (glm::length(z) < 0.5f) return kIdentity;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Looking along the up axis: any right-hand side will do.
        x = glm::cross(std::fabs(z.x) < 0.9f ? Vector3::right : Vector3::forward, z);
    }
    x = glm::normalize(x);
    // Rebuilt from x and z, so the caller's up need not be perpendicular to forward.
    Vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = Normalized(from), b = Normalized(to);
    if (glm::length(a) < 0.5f || glm::length(b) < 0.5f) return kIdentity;
    float d = glm::dot(a, b);
    // For opposite directions 1 + d and the cross product both vanish, so a half turn about some
    // perpendicular axis is used. The second cross covers a lying along right.
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(Vector3::right, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Vector3::up, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    Vec3 c = glm::cross(a, b);
    // With unit inputs this is (1 + cos, sin * axis), which normalises to the half-angle
    // quaternion. At 90 degrees, (1, axis) becomes (cos 45, sin 45 * axis).
    return glm::normalize(Quat(1.f + d, c.x, c.y, c.z));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }
Quat Inverse(const Quat& q) { return glm::inverse(q); }

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(glm::dot(a, b));
    return d > 0.999999f ? 0.f : 2.f * std::acos(Clamp(d, 0.f, 1.f)) * kRad2Deg;
}

}  // namespace math
}  // namespace isle
