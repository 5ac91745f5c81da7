/*
 * A collision with an object tagged Ground plays the feedback and then asks the pool for a bonus
 * by the template's name. When there is no pool or it has none to give, the feedback has still
 * played but nothing appears.
 */
#include "game/enemies/SpawnBonus.h"

#include "engine/GameObject.h"
#include "game/core/ObjectPooler.h"
#include "game/vehicles/CountPoints.h"
#include "physics/Collision.h"

namespace isle {

void SpawnBonus::Start() {
    if (CollisionFeedback) CollisionFeedback->Initialization(gameObject());
}

void SpawnBonus::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Ground") || !bonusTemplate) return;
    const Vec3 own = transform()->Position();
    if (CollisionFeedback) CollisionFeedback->PlayFeedbacks(own, 1);
    ObjectPooler* pool = ObjectPooler::SharedInstance.Get();
    GameObject* bonus = pool ? pool->GetPooledObjectByName(bonusTemplate->Name()) : nullptr;
    if (!bonus) return;
    const auto* zone = collision.gameObject->GetComponent<CountPoints>();
    const bool enemyZone = zone && zone->curZone == ZoneType::ENEMY;
    // The bonus takes x and z from the drop but a fixed height of 0.5. Ground without a
    // CountPoints counts as not the enemy's and leaves it unturned.
    bonus->transform()->SetPositionAndRotation({own.x, 0.5f, own.z}, enemyZone ? math::Euler(0, 180, 0) : kIdentity);
    bonus->SetActive(true);
}

}  // namespace isle
