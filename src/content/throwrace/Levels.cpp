#include "content/throwrace/Levels.h"

namespace isle::throwrace {

namespace {
using K = IslandKind;

LevelPlan Fixed(std::vector<IslandKind> islands) {
    LevelPlan p;
    p.islands = std::move(islands);
    p.pointsToSolve = EnemiesOn(p.islands.front());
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
            Fixed({K::Shielded, K::Wall, K::Bombs, K::Pair}),
            Random(4, {K::Pair, K::Shielded, K::Bombs, K::Wall, K::Crowd}, 3),
            Fixed({K::Wall, K::Bombs, K::Crowd, K::Shielded}),
            Random(4, {K::Shielded, K::Bombs, K::Wall, K::Crowd, K::Fort}, 4),
            Fixed({K::Bombs, K::Wall, K::Crowd, K::Fort, K::Pair}),
            Random(5, {K::Pair, K::Shielded, K::Bombs, K::Wall, K::Crowd, K::Fort}, 4),
            Fixed({K::Crowd, K::Fort, K::Wall, K::Bombs, K::Crowd}),
            Random(5, {K::Bombs, K::Wall, K::Crowd, K::Fort, K::Shielded}, 4),
            Fixed({K::Fort, K::Crowd, K::Fort, K::Wall, K::Crowd, K::Fort}),
        };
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
