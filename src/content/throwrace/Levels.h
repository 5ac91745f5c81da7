#pragma once
// The level table of the race, as the designers wrote it: twelve levels mixing fixed and random
// layouts, growing in islands and enemies, every fourth a boss level, and the colour sets every
// level after the first is tinted with.

#include <vector>

#include "content/throwrace/Islands.h"
#include "content/throwrace/Weapons.h"
#include "engine/Math.h"

namespace isle::throwrace {

struct LevelPlan {
    // Fixed layouts list their islands in order; random ones draw `sections` islands from the list.
    std::vector<IslandKind> islands;
    bool random = false;
    int sections = 0;
    int pointsToSolve = 0;
    // How hard the opponents throw: each throw's strength is drawn between these. The top of the
    // range clears the enemies into the goal, so a higher top races them along the islands faster.
    float opponentMinVelocity = opponentThrow::MinVelocity;
    float opponentMaxVelocity = opponentThrow::MaxVelocity;
    // A boss level: its first island is the boss's, with these lives and this name.
    int bossLives = 0;
    const char* bossName = "";
    bool useGroundColor = false;
    Color groundColor = Color::White();

    int SectionCount() const { return random ? sections : static_cast<int>(islands.size()); }
};

const std::vector<LevelPlan>& LevelTable();

struct ColorSet {
    Color fog, wall, ground;
};
// The last set is never drawn; it is kept for the designers as the first level's own look.
const std::vector<ColorSet>& ColorSets();

}  // namespace isle::throwrace
