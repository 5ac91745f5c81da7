#pragma once
// Numbers for effects (shakes, scrambled digits): a sequence of the world's own beside the game's,
// so a cosmetic change never moves the game's numbers, its levels or its opponents' timing.

#include "engine/Random.h"
#include "engine/World.h"

namespace isle {

class EffectsRandom final : public WorldSystem {
public:
    explicit EffectsRandom(World& w) : WorldSystem(w), source(0x9E3779B97F4A7C15ull) {}
    RandomSource source;

    // The current world's effects sequence.
    static RandomSource& Current() { return World::Require().GetSystem<EffectsRandom>().source; }
};

}  // namespace isle
