/*
 * Produces seeded random numbers and the ranges, points and colours built on them. All draws come
 * from NextU32, so a seed repeats its results only if the calls keep their order and number. The
 * static Random functions use the current world's source, or one shared fallback when there is no
 * world.
 */
#include "engine/Random.h"

#include <cmath>

#include "engine/World.h"

namespace isle {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomSource::Seed(uint64_t seed) {
    // The mix is one-to-one and its two inputs differ, so the words cannot both be zero, a state
    // the generator would never leave.
    s_[0] = SplitMix(seed);
    s_[1] = SplitMix(seed);
}

uint32_t RandomSource::NextU32() {
    // xoroshiro128**
    const uint64_t s0 = s_[0];
    uint64_t s1 = s_[1];
    const uint64_t result = Rotl(s0 * 5, 7) * 9;
    s1 ^= s0;
    s_[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
    s_[1] = Rotl(s1, 37);
    return static_cast<uint32_t>(result >> 32);
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Scales the draw to the span: in Range(2, 5) a draw of 2^31 gives 1.5, cut to 1, so 3.
    return minInclusive + static_cast<int>((static_cast<uint64_t>(NextU32()) * span) >> 32);
}

// Dividing by 2^24 - 1 lets the largest draw give exactly 1.
float RandomSource::Value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

float RandomSource::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vec3 RandomSource::InsideUnitSphere() {
    // Rejects points in the cube's corners, so the number of draws used varies.
    for (;;) {
        Vec3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(v, v) <= 1.f) return v;
    }
}

Color RandomSource::ColorHSV(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax) {
    float h = Range(hMin, hMax), s = Range(sMin, sMax), v = Range(vMin, vMax);
    // Hue 1 is the same red as hue 0.
    return Color::FromHSV(h >= 1.f ? 0.f : h, s, v);
}

namespace {
RandomSource& Source() {
    static RandomSource fallback;
    World* w = World::Current();
    return w ? w->random() : fallback;
}
}  // namespace

int Random::Range(int a, int b) { return Source().Range(a, b); }
float Random::Range(float a, float b) { return Source().Range(a, b); }
float Random::Value() { return Source().Value(); }
Vec3 Random::InsideUnitSphere() { return Source().InsideUnitSphere(); }
Color Random::ColorHSV(float a, float b, float c, float d, float e, float f) { return Source().ColorHSV(a, b, c, d, e, f); }

}  // namespace isle
