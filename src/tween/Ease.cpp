/*
 * Maps the progress of a tween to eased progress with functions that keep no state. Evaluate pins
 * both ends to exactly 0 and 1 and picks a formula between them. The back and elastic curves leave
 * the range 0 to 1 on the way, so whoever applies the result must accept that.
 */
#include "tween/Ease.h"

#include <cmath>

namespace isle {

namespace {
constexpr float kPi = 3.14159265f;
// Sets how far the back curves swing past the end: with this value OutBack peaks at about 1.1.
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness, each shifted to its own stretch of t. Neighbours meet at 1:
// at t = 1 / 2.75 the first gives 1, and the second gives 0.25 + 0.75. The added constants are the
// low points of the bounces.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float OutElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.f : 1.f;
    // A sine around 1 that shrinks with t. At t = 1 it would give about 1.0005, which is why the
    // ends are handled above.
    return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * (2 * kPi / 3)) + 1.f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: return 1 + (kBack + 1) * std::pow(t - 1, 3.f) + kBack * std::pow(t - 1, 2.f);
        case Ease::InOutBack: {
            const float c = kBack * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c + 1) * 2 * t - c)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        // An "in" curve is its "out" curve turned around: 1 - out(1 - t). The in-out forms run
        // each half at double speed and half height, so they meet at 0.5.
        case Ease::InElastic: return 1 - OutElastic(1 - t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return t < 0.5f ? (1 - OutElastic(1 - 2 * t)) / 2 : (1 + OutElastic(2 * t - 1)) / 2;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

}  // namespace isle
