/*
 * Bounds-checks an index before lending out the raw pointer the template list holds.
 */
#include "game/combat/WeaponMgr.h"

namespace isle {

const Prefab* WeaponMgr::GetWeaponIdx(int idx) const {
    if (idx < 0 || idx >= static_cast<int>(weaponTemplates.size())) return nullptr;
    return weaponTemplates[idx].get();
}

}  // namespace isle
