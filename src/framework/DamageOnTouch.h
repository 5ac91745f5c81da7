#pragma once
// A damage area: whatever enters it takes damage and a knockback, when it is damageable (it has a
// Health) and its layer is in the target mask. Anything on its ignore list, parts included, is never
// touched by it (a character's own swing puts the character there). Derived areas add to what a
// contact does.

#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace isle {

class Collider;

enum class KnockbackStyles { NoKnockback, AddForce };

class DamageOnTouch : public Component {
public:
    Ref<GameObject> Owner;
    int TargetLayerMask = ~0;
    int DamageCaused = 10;
    KnockbackStyles DamageCausedKnockbackType = KnockbackStyles::AddForce;
    // x away from the area over the ground, y up.
    Vec3 DamageCausedKnockbackForce{10, 2, 0};
    float InvincibilityDuration = 0.5f;

    // The area as the editor draws it; nothing of the rules reads them.
    void SetGizmoSize(const Vec3& size) { gizmoSize_ = size; }
    void SetGizmoOffset(const Vec3& offset) { gizmoOffset_ = offset; }
    Vec3 GizmoSize() const { return gizmoSize_; }
    Vec3 GizmoOffset() const { return gizmoOffset_; }

    void IgnoreGameObject(GameObject* ignored);
    void StopIgnoringObject(GameObject* ignored);
    void ClearIgnoreList() { ignored_.clear(); }
    // The object is on the ignore list, or a part of one that is.
    bool IsIgnored(const GameObject* touched) const;

    // Damage and knockback for one contact of the area with `collider`'s object.
    virtual void Colliding(Collider* collider);

protected:
    void OnTriggerEnter(Collider* other) override;

private:
    std::vector<Ref<GameObject>> ignored_;
    Vec3 gizmoSize_{1, 1, 1};
    Vec3 gizmoOffset_{0, 0, 0};
};

}  // namespace isle
