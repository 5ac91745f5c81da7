/*
 * Holds the nine level plans as one table and hands out the plan for a level index, pulling any
 * index into the table's range first.
 */
#include "content/bombdrive/Levels.h"

#include <algorithm>

namespace isle::bombdrive {

// Each row fills DrivePlan by position, so a field added or moved there needs the same change in
// every row.
const std::vector<DrivePlan>& DriveLevels() {
    // opponents, skill, rest, movers, leg, snatcher, mines, mine interval, drop interval, clock
    static const std::vector<DrivePlan> table = {
        {1, 0.15f, 14.0f, 0, 3.0f, false, false, 8, 12, 8, 12, 60},
        {1, 0.15f, 13.0f, 1, 3.0f, false, false, 8, 12, 8, 12, 60},
        {1, 0.30f, 10.0f, 1, 2.8f, false, true, 8, 12, 9, 13, 60},
        {2, 0.20f, 12.0f, 2, 2.8f, false, true, 8, 11, 9, 13, 70},
        {2, 0.30f, 13.0f, 2, 2.6f, true, true, 7, 10, 10, 14, 70},
        {2, 0.40f, 11.0f, 3, 2.6f, true, true, 7, 10, 10, 14, 75},
        {3, 0.30f, 18.0f, 3, 2.5f, true, true, 6, 9, 11, 15, 80},
        {3, 0.40f, 16.0f, 3, 2.4f, true, true, 6, 9, 12, 16, 80},
        {3, 0.45f, 14.0f, 3, 2.3f, true, true, 5, 8, 12, 16, 90},
    };
    return table;
}

// With nine rows, index 12 gives row 8 and a negative index gives row 0.
const DrivePlan& DrivePlanFor(int levelIndex) {
    const auto& t = DriveLevels();
    return t[static_cast<size_t>(std::clamp(levelIndex, 0, static_cast<int>(t.size()) - 1))];
}

}  // namespace isle::bombdrive
