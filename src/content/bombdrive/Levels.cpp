#include "content/bombdrive/Levels.h"

#include <algorithm>

namespace isle::bombdrive {

const std::vector<DrivePlan>& DriveLevels() {
    // opponents, skill, movers, leg, snatcher, mines, mine interval, drop interval, clock
    static const std::vector<DrivePlan> table = {
        {1, 0.30f, 0, 3.0f, false, false, 8, 12, 8, 12, 60},
        {1, 0.40f, 1, 3.0f, false, false, 8, 12, 8, 12, 60},
        {1, 0.50f, 1, 2.8f, false, true, 8, 12, 9, 13, 60},
        {2, 0.20f, 2, 2.8f, false, true, 7, 10, 9, 13, 70},
        {2, 0.30f, 2, 2.5f, true, true, 6, 9, 10, 14, 70},
        {2, 0.40f, 3, 2.5f, true, true, 5, 8, 10, 14, 75},
        {3, 0.25f, 3, 2.2f, true, true, 4, 7, 11, 15, 80},
        {3, 0.35f, 3, 2.0f, true, true, 3, 6, 12, 16, 80},
        {3, 0.45f, 3, 1.8f, true, true, 2.5f, 4.5f, 12, 16, 90},
    };
    return table;
}

const DrivePlan& DrivePlanFor(int levelIndex) {
    const auto& t = DriveLevels();
    return t[static_cast<size_t>(std::clamp(levelIndex, 0, static_cast<int>(t.size()) - 1))];
}

}  // namespace isle::bombdrive
