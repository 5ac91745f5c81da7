#include "content/crowdrun/CrowdLevels.h"

namespace isle::crowdrun {

const std::vector<CrowdLevel>& CrowdLevelTable() {
    // One elimination a part, the last at the final whistle: every rival has to be outlasted.
    static const std::vector<CrowdLevel> table = {
        {14, 20, 3, 3, 4, 4},  {15, 28, 3, 4, 5, 4},  {17, 36, 4, 5, 6, 5},  {18, 44, 4, 6, 7, 5},
        {20, 54, 5, 7, 8, 6},  {21, 64, 5, 8, 9, 6},  {23, 76, 6, 9, 10, 7}, {25, 90, 6, 10, 12, 7},
    };
    return table;
}

}  // namespace isle::crowdrun
