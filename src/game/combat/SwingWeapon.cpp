/*
 * Builds one damage area per weapon and makes it live by switching its collider on and off.
 * Initialization creates the area and leaves it off; WeaponUse starts the MeleeWeaponAttack
 * routine, which waits out the delay, enables the area, waits again and disables it. The
 * attackInProgress_ flag, shared by that routine and OnDisable, keeps swings from overlapping.
 * Shape and damage settings are handed over when the area is created, while the two durations are
 * read during each swing.
 */
#include "game/combat/SwingWeapon.h"

#include <algorithm>

#include "engine/World.h"
#include "game/combat/AddForceOnTouch.h"
#include "physics/BoxCollider.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"

namespace isle {

void SwingWeapon::Initialization() {
    Weapon::Initialization();
    if (!damageArea_) {
        CreateDamageArea();
        DisableDamageArea();
    }
    // Outside the block above, so a repeated Initialization hands an existing area the current
    // owner.
    if (Owner && touch_) touch_->Owner = Ref<GameObject>(Owner->gameObject());
}

void SwingWeapon::CreateDamageArea() {
    GameObject* area = world().CreateObject(gameObject()->name + "DamageArea", transform());
    area->layer = gameObject()->layer;
    damageArea_ = Ref<GameObject>(area);

    switch (DamageAreaShape) {
    case MeleeDamageAreaShapes::Rectangle:
        collider_ = area->AddComponent<BoxCollider>([&](BoxCollider& b) {
            b.isTrigger = true;
            b.center = {AreaOffset.x, AreaOffset.y, 0};
            b.size = {AreaSize.x, AreaSize.y, AreaSize.z > 0 ? AreaSize.z : 0.1f};
        });
        break;
    case MeleeDamageAreaShapes::Box:
        collider_ = area->AddComponent<BoxCollider>([&](BoxCollider& b) {
            b.isTrigger = true;
            b.center = AreaOffset;
            b.size = AreaSize;
        });
        break;
    case MeleeDamageAreaShapes::Circle:
    case MeleeDamageAreaShapes::Sphere:
        // The offset is applied by moving the whole object, turned by the weapon's rotation, where
        // the box shapes shift the collider's centre. Adding it to the sphere's centre as well
        // would count it twice.
        area->transform()->SetPosition(transform()->Position() + transform()->Rotation() * AreaOffset);
        collider_ = area->AddComponent<SphereCollider>([&](SphereCollider& s) {
            s.isTrigger = true;
            // AreaSize.x is the diameter: 3 gives a radius of 1.5. The y and z sizes do not shape
            // the ball.
            s.radius = AreaSize.x * 0.5f;
        });
        break;
    }
    area->AddComponent<RigidBody>()->SetKinematic(true);

    touch_ = area->AddComponent<AddForceOnTouch>([&](AddForceOnTouch& t) {
        t.SetGizmoSize(AreaSize);
        t.SetGizmoOffset(AreaOffset);
        t.TargetLayerMask = TargetLayerMask;
        t.DamageCaused = DamageCaused;
        t.DamageCausedKnockbackType = Knockback;
        t.DamageCausedKnockbackForce = {KnockbackForce.x, KnockbackForce.y, 0};
        t.InvincibilityDuration = InvincibilityDuration;
        t.MinDist = MinZDist;
        t.MaxDist = MaxZDist;
        t.Angel = Angel;
    });
    if (!CanDamageOwner && Owner) touch_->IgnoreGameObject(Owner->gameObject());
}

void SwingWeapon::WeaponUse() {
    if (!damageArea_) return;
    StartRoutine(MeleeWeaponAttack());
}

Routine SwingWeapon::MeleeWeaponAttack() {
    if (attackInProgress_) co_return;
    attackInProgress_ = true;
    if (InitialDelay > 0) co_await Wait(InitialDelay);
    EnableDamageArea();
    co_await Wait(ActiveDuration);
    DisableDamageArea();
    attackInProgress_ = false;
}

void SwingWeapon::EnableDamageArea() {
    if (touch_) touch_->ForgetBatted();
    if (collider_) collider_->SetEnabled(true);
}

void SwingWeapon::DisableDamageArea() {
    if (collider_) collider_->SetEnabled(false);
}

bool SwingWeapon::areaActive() const { return collider_ && collider_->enabled() && collider_->IsSimulated(); }

void SwingWeapon::OnDisable() {
    // A stopped routine does not reach its closing lines, so the area and the flag are put back
    // here.
    StopAllRoutines();
    if (attackInProgress_) DisableDamageArea();
    attackInProgress_ = false;
}

}  // namespace isle
