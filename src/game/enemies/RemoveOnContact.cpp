/*
 * A trigger touch counts only when the direct parent of the touching object is tagged as a
 * character. Depending on removeMe, this object then goes inactive at once or ReturnLater deals
 * with the part.
 */
#include "game/enemies/RemoveOnContact.h"

#include "engine/GameObject.h"
#include "game/core/ObjectPooler.h"
#include "physics/Collider.h"

namespace isle {

namespace {
bool IsCharacter(const GameObject& go) { return go.CompareTag("Player") || go.CompareTag("Enemy"); }
}  // namespace

void RemoveOnContact::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* part = other->gameObject();
    Transform* parent = part->transform()->Parent();
    if (!parent || !IsCharacter(*parent->gameObject())) return;
    if (removeMe == RemoveMe::myself) {
        gameObject()->SetActive(false);
        return;
    }
    // A part that carries a character tag itself is never taken, only untagged pieces below one.
    if (IsCharacter(*part)) return;
    StartRoutine(ReturnLater(Ref<GameObject>(part)));
}

Routine RemoveOnContact::ReturnLater(Ref<GameObject> part) {
    co_await Wait(1.f);
    // The part may have been destroyed during the second's wait.
    if (!part) co_return;
    if (ObjectPooler* pool = ObjectPooler::SharedInstance.Get()) pool->ReturnToPool(part.Get());
    else part->SetActive(false);
}

}  // namespace isle
