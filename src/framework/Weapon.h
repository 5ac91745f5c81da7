#pragma once
// The base of a character's weapon: set up once for its owner, then used now and then. Derived
// weapons add what a use does; the owner is the character holding it, found above the weapon when
// the scene did not set it.

#include "engine/GameObject.h"
#include "framework/Character.h"

namespace isle {

class Weapon : public Component {
public:

    Ref<Character> Owner;

    // Once, at the weapon's first frame (or earlier when its owner asks first).
    virtual void Initialization();
    // One use: what the weapon does is the derived weapon's.
    virtual void WeaponUse() {}
    // For the owner's controls: initialises first when that has not happened yet, then uses.
    void Use();

    bool initialized() const { return initialized_; }

protected:
    void Start() override;

private:
    bool initialized_ = false;
};

}  // namespace isle
