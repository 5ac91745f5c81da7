#include "framework/Coin.h"

#include "engine/GameObject.h"
#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"
#include "physics/Collider.h"

namespace isle {

namespace {
bool IsPlayer(const GameObject* o) {
    for (const Transform* t = o ? o->transform() : nullptr; t; t = t->Parent())
        if (t->gameObject()->CompareTag("Player")) return true;
    return false;
}
}  // namespace

void Coin::OnTriggerEnter(Collider* other) {
    if (other) PickUp(other->gameObject());
}

bool Coin::PickUp(GameObject* picker) {
    // Hidden first, so a second contact in the same step cannot count it twice.
    if (!isActiveAndEnabled() || !IsPlayer(picker)) return false;
    gameObject()->SetActive(false);
    if (PickUpFeedback) PickUpFeedback->PlayFeedbacks(transform()->Position(), 1);
    PointsEvent::Trigger(PointsMethods::AddCoin, PointsToAdd);
    return true;
}

}  // namespace isle
