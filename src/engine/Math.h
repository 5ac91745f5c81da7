#pragma once
// Vectors, rotations and colours in the conventions the game's rules are written in:
// y is up, z is forward, Euler angles are degrees applied z, then x, then y.

// glm is built for x, y, z, w only (GLM_FORCE_XYZW_ONLY, from the engine library).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>

namespace isle {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.29578f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kMaxFloat = std::numeric_limits<float>::max();

namespace Vector3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
}  // namespace Vector3

inline const Quat kIdentity{1, 0, 0, 0};

// Colour with four float channels in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static Color FromHSV(float h, float s, float v, float a = 1);
    static Color Lerp(const Color& a, const Color& b, float t);  // t clamped to [0, 1]

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

namespace math {

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped
float SmoothStep(float from, float to, float t);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);

Vec3 Lerp(const Vec3& a, const Vec3& b, float t);  // t clamped
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
Vec3 Project(const Vec3& v, const Vec3& onNormal);
Vec3 Reflect(const Vec3& direction, const Vec3& normal);
Vec3 Normalized(const Vec3& v);  // zero stays zero
float Magnitude(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);

// Degrees, applied z first, then x, then y.
Quat Euler(float x, float y, float z);
Quat Euler(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), that Euler() turns back into q.
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (z) is along `forward` and whose up leans on `up`; identity for a zero direction.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vector3::up);
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat Inverse(const Quat& q);
float Angle(const Quat& a, const Quat& b);  // degrees

}  // namespace math
}  // namespace isle
