#pragma once
// Numbers for effects (shakes, scrambled digits): a sequence of the world's own beside the game's,
// so a cosmetic change never moves the game's numbers, its levels or its opponents' timing.

#include "engine/Random.h"
#include "engine/World.h"

namespace isle {

class EffectsRandom final : public WorldSystem {
public:
    explicit EffectsRandom(World& w) : WorldSystem(w), source(0x9E3779B97F4A7C15ull), labels(0xD1B54A32D192ED03ull) {}
    RandomSource source;
    // Where pop-up labels (combos) land and their colours: apart from the shakes too, so a label
    // shown or not never moves a camera shake either.
    RandomSource labels;

    // The current world's effects sequence.
    static RandomSource& Current() { return World::Require().GetSystem<EffectsRandom>().source; }
    static RandomSource& Labels() { return World::Require().GetSystem<EffectsRandom>().labels; }
};

}  // namespace isle
