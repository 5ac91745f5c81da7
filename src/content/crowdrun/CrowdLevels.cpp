#include "content/crowdrun/CrowdLevels.h"

namespace isle::crowdrun {

const std::vector<CrowdLevel>& CrowdLevelTable() {
    // One elimination a part, the last at the final whistle: every rival has to be outlasted.
    static const std::vector<CrowdLevel> table = {
        {14, 20, 10, 3, 3, 4, 4, 3.0f}, {15, 28, 10, 3, 4, 5, 4, 3.3f}, {17, 36, 8, 4, 5, 6, 5, 3.5f},
        {18, 44, 8, 4, 6, 7, 5, 3.6f},   {20, 54, 4, 5, 7, 8, 6, 3.9f},   {21, 64, 3, 5, 8, 9, 6, 4.0f},
        {23, 76, 4, 6, 9, 10, 7, 4.2f},  {25, 90, 0, 6, 10, 12, 7, 4.3f},
    };
    return table;
}

}  // namespace isle::crowdrun
