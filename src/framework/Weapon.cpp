/*
 * Makes sure Initialization has run before WeaponUse, whether Start or Use comes first.
 */
#include "framework/Weapon.h"

namespace isle {

void Weapon::Initialization() {
    // An override must call this base version, or initialized_ stays false.
    initialized_ = true;
    if (!Owner) Owner = GetComponentInParent<Character>();
}

void Weapon::Start() {
    if (!initialized_) Initialization();
}

void Weapon::Use() {
    if (!initialized_) Initialization();
    WeaponUse();
}

}  // namespace isle
