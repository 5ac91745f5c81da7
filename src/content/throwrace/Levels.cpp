#include "content/throwrace/Levels.h"

#include <algorithm>

namespace isle::throwrace {

namespace {
using K = IslandKind;

LevelPlan Fixed(std::vector<IslandKind> islands) {
    LevelPlan p;
    p.islands = std::move(islands);
    p.pointsToSolve = EnemiesOn(p.islands.front());
    return p;
}

// Every fourth level: the boss on the first island, the race on the rest.
LevelPlan Boss(IslandKind bossIsland, std::vector<IslandKind> race, int lives, const char* name) {
    race.insert(race.begin(), bossIsland);
    LevelPlan p = Fixed(std::move(race));
    // A hit that takes a life scores: the boss's lives are the points the level asks.
    p.pointsToSolve = lives;
    p.bossLives = lives;
    p.bossName = name;
    return p;
}

LevelPlan Random(int sections, std::vector<IslandKind> from, int points) {
    LevelPlan p;
    p.islands = std::move(from);
    p.random = true;
    p.sections = sections;
    p.pointsToSolve = points;
    return p;
}
}  // namespace

const std::vector<LevelPlan>& LevelTable() {
    static const std::vector<LevelPlan> table = [] {
        std::vector<LevelPlan> t = {
            Fixed({K::Pair, K::Shielded, K::Pair}),
            Fixed({K::Pair, K::Bombs, K::Wall}),
            Random(3, {K::Pair, K::Shielded, K::Bombs, K::Wall}, 3),
            Boss(K::Boss, {K::Wall, K::Bombs, K::Pair}, 4, "BIG BRUTUS"),
            Random(4, {K::Camp, K::Crowd, K::Camp, K::Wall, K::Shielded}, 4),
            Fixed({K::Camp, K::Shielded, K::Crowd, K::Wall}),
            Random(4, {K::Barracks, K::Camp, K::Barracks, K::Camp, K::Crowd}, 6),
            Boss(K::Boss2, {K::Wall, K::Shielded, K::Crowd, K::Pair}, 6, "IRON TUSK"),
            Random(6, {K::Keep, K::Barracks, K::Keep, K::Barracks, K::Camp}, 8),
            Fixed({K::Keep, K::Wall, K::Shielded, K::Camp, K::Fort, K::Wall, K::Pair}),
            Random(7, {K::Keep, K::Barracks, K::Keep, K::Citadel, K::Barracks}, 10),
            Boss(K::Boss3, {K::Wall, K::Shielded, K::Wall, K::Wall, K::Barracks, K::Shielded, K::Pair}, 15, "KING KRAKEN"),
        };
        // The opponents throw harder level by level, so they reach the goals, and the castle, sooner;
        // from the tenth level on they throw at their best and the level's length sets the race.
        for (size_t i = 0; i < t.size(); ++i) {
            const float step = std::min(static_cast<float>(i) / 10.f, 0.9f);
            t[i].opponentMinVelocity = 28.f + 13.f * step;
            t[i].opponentMaxVelocity = 48.f + 2.5f * step;
        }
        // Two levels keep a ground of their own whatever the colour set says.
        t[5].useGroundColor = true;
        t[5].groundColor = Color::FromBytes(214, 190, 120);
        t[11].useGroundColor = true;
        t[11].groundColor = Color::FromBytes(150, 150, 160);
        return t;
    }();
    return table;
}

const std::vector<ColorSet>& ColorSets() {
    static const std::vector<ColorSet> sets = {
        {Color::FromBytes(255, 150, 120), Color::White(), Color::FromBytes(250, 210, 120)},  // sunset
        {Color::FromBytes(90, 200, 200), Color::White(), Color::FromBytes(140, 220, 110)},   // lagoon
        {Color::FromBytes(150, 120, 220), Color::White(), Color::FromBytes(220, 170, 230)},  // dusk
        {Color::FromBytes(60, 150, 220), Color::White(), Color::FromBytes(110, 196, 90)},    // the first level's look
    };
    return sets;
}

}  // namespace isle::throwrace
