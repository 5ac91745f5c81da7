#pragma once
// The scene's list of weapon templates: 0 is the player's, 1 to length - 2 the opponents'.

#include <vector>

#include "engine/Prefab.h"
#include "framework/SceneSingleton.h"

namespace isle {

class WeaponMgr : public SceneSingleton<WeaponMgr> {
public:
    WeaponMgr() { receivesFrameHooks_ = false; }

    std::vector<PrefabRef> weaponTemplates;

    // None for an index outside the list: a set-up error the caller reports.
    const Prefab* GetWeaponIdx(int idx) const;
};

}  // namespace isle
