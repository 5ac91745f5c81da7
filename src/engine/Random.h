#pragma once
// Seeded random numbers. Integer ranges exclude their upper bound, float ranges include it.

#include <cstdint>

#include "engine/Math.h"

namespace isle {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    int Range(int minInclusive, int maxExclusive);      // min when the range is empty
    float Range(float minInclusive, float maxInclusive);
    float Value();                                      // [0, 1]
    Vec3 InsideUnitSphere();
    Color ColorHSV(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax);

private:
    uint64_t s_[2];
};

// The current world's random source.
struct Random {
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();
    static Vec3 InsideUnitSphere();
    static Color ColorHSV(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax);
};

}  // namespace isle
