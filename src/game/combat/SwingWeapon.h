#pragma once
// A melee weapon: each use swings an unseen damage area in front of its character for a moment.
// What the area touches takes the touch damage, and any body it touches is batted away (see
// AddForceOnTouch), so a thrown weapon or a bomb meeting the swing flies off on an arc.
//
// There are no flat (2D) physics here: a Rectangle is swung as a thin box in the weapon's x-y
// plane (AreaSize.z deep, 0.1 when that is 0) and a Circle as a ball, which is what they stand for
// in a 3D level.

#include "engine/Math.h"
#include "framework/DamageOnTouch.h"
#include "framework/Weapon.h"
#include "game/combat/AddForceOnTouch.h"
#include "physics/Collider.h"

namespace isle {

enum class MeleeDamageAreaShapes { Rectangle = 0, Circle = 1, Box = 2, Sphere = 3 };

class SwingWeapon : public Weapon {
public:
    MeleeDamageAreaShapes DamageAreaShape = MeleeDamageAreaShapes::Rectangle;
    Vec3 AreaSize{1, 1, 0};
    Vec3 AreaOffset{1, 0, 0};
    float InitialDelay = 0;
    float ActiveDuration = 1;
    int TargetLayerMask = ~0;
    int DamageCaused = 10;
    KnockbackStyles Knockback = KnockbackStyles::NoKnockback;
    Vec2 KnockbackForce{10, 2};
    float InvincibilityDuration = 0.5f;
    bool CanDamageOwner = false;
    float Angel = 30;
    float MinZDist = 15;
    float MaxZDist = 30;

    void Initialization() override;
    // Starts a swing; a use while one is under way does nothing.
    void WeaponUse() override;

    virtual void CreateDamageArea();
    virtual Routine MeleeWeaponAttack();
    virtual void EnableDamageArea();
    virtual void DisableDamageArea();

    GameObject* damageArea() const { return damageArea_.Get(); }
    AddForceOnTouch* areaTouch() const { return touch_.Get(); }
    bool attackInProgress() const { return attackInProgress_; }
    // The area is live: touches count now.
    bool areaActive() const;

protected:
    // Switched off mid-swing (its island back in the pool): the swing ends there, or the weapon
    // would wait for a routine that no longer runs and never swing again.
    void OnDisable() override;

private:
    Ref<GameObject> damageArea_;
    Ref<Collider> collider_;
    Ref<AddForceOnTouch> touch_;
    bool attackInProgress_ = false;
};

}  // namespace isle
