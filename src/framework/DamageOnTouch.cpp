/*
 * Deals damage to the Health belonging to a touched object and, if the damage was accepted, may
 * knock its body away. OnTriggerEnter hands the contact to Colliding, which checks the ignore list
 * and the layer mask before any damage. An ignored object covers its whole hierarchy below it.
 */
#include "framework/DamageOnTouch.h"

#include <algorithm>

#include "framework/PoolableObject.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

namespace isle {

namespace {
bool Within(const GameObject* touched, const GameObject* of) {
    return of && touched && touched->transform()->IsChildOf(of->transform());
}
}  // namespace

void DamageOnTouch::IgnoreGameObject(GameObject* ignored) {
    if (!ignored) return;
    for (const Ref<GameObject>& g : ignored_)
        if (g.Get() == ignored) return;
    ignored_.emplace_back(ignored);
}

void DamageOnTouch::StopIgnoringObject(GameObject* ignored) {
    // Also drops entries whose object is gone, so they do not pile up.
    std::erase_if(ignored_, [ignored](const Ref<GameObject>& g) { return !g || g.Get() == ignored; });
}

bool DamageOnTouch::IsIgnored(const GameObject* touched) const {
    return std::any_of(ignored_.begin(), ignored_.end(), [touched](const Ref<GameObject>& g) { return Within(touched, g.Get()); });
}

void DamageOnTouch::OnTriggerEnter(Collider* other) {
    if (other) Colliding(other);
}

void DamageOnTouch::Colliding(Collider* collider) {
    GameObject* touched = collider ? collider->gameObject() : nullptr;
    if (!touched || IsIgnored(touched)) return;
    // Bit n admits layer n: a mask of 5 lets layers 0 and 2 through.
    if (!((static_cast<unsigned>(TargetLayerMask) >> touched->layer) & 1u)) return;
    auto* health = touched->GetComponentInParent<Health>();
    if (!health || !health->Damage(static_cast<float>(DamageCaused), InvincibilityDuration)) return;
    if (DamageCausedKnockbackType != KnockbackStyles::AddForce) return;
    RigidBody* body = collider->AttachedRigidbody();
    if (!body || body->IsKinematic()) return;
    // Away from the area over the ground, and up.
    Vec3 away = touched->transform()->Position() - transform()->Position();
    away.y = 0;
    const float len = glm::length(away);
    // Straight above or below there is no sideways direction, and dividing by a length near zero
    // would give a useless one.
    away = len > 1e-4f ? away / len : transform()->Forward();
    // An offset of (4, 0, 3) becomes (0.8, 0, 0.6); with a force of x 10 and y 5 the push is (8,
    // 5, 6).
    body->AddForce(away * DamageCausedKnockbackForce.x + Vector3::up * DamageCausedKnockbackForce.y,
                   ForceMode::VelocityChange);
}

}  // namespace isle
