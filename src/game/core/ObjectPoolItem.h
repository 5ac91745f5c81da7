#pragma once

#include "engine/Prefab.h"

namespace isle {

// One template of the pool, as the level designer sets it.
struct ObjectPoolItem {
    PrefabRef objectToPool;
    int amountToPool = 0;         // copies made at creation, and added at once by a by-name growth
    bool shouldExpand = false;    // new copies may be made when none is free
    bool deactivateOnReturn = true;  // a returned copy stays in the pool; otherwise it is destroyed
};

}  // namespace isle
