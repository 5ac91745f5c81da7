/*
 * Carries one pooled bomb through two steps driven by bus events. A prepare event parents it to
 * the holder and keeps it with its body; a release event unparents it and pushes it with the
 * velocity sent in the event. Those two references are all the steps share, so a release throws
 * whatever the last prepare found.
 */
#include "game/vehicles/BombRelease.h"

#include "engine/GameObject.h"
#include "game/core/ObjectPooler.h"
#include "game/vehicles/Vehicle.h"
#include "physics/RigidBody.h"

namespace isle {

void BombRelease::Start() {
    if (FeedBackReleaseBomb) FeedBackReleaseBomb->Initialization(gameObject());
}


// The match is by object name, so two vehicles with the same name would answer each other's
// events.
bool BombRelease::Mine(const GameEvent& e) const {
    if (!vehicle || !e.EventValue) return true;
    return *e.EventValue == std::string_view(vehicle->gameObject()->name);
}

void BombRelease::OnEvent(const GameEvent& e) {
    if (e.Is(Vehicle::PrepareBomb) && Mine(e)) Prepare();
    else if (e.Is(Vehicle::ReleaseBomb) && Mine(e)) Release(e.EventPos);
}

void BombRelease::Prepare() {
    ObjectPooler* pool = ObjectPooler::SharedInstance.Get();
    GameObject* b = pool && bombTemplate ? pool->GetPooledObjectByName(bombTemplate->Name()) : nullptr;
    // Without a free bomb there is nothing to throw: an old one is not pushed again.
    bomb = Ref<GameObject>(b);
    bombRgb = Ref<RigidBody>();
    if (!b) return;
    if (bombHolder) {
        b->transform()->SetPositionAndRotation(bombHolder->Position(), bombHolder->Rotation());
        b->transform()->SetParent(bombHolder.Get());
    }
    b->SetActive(true);
    if (auto* rb = b->GetComponent<RigidBody>()) bombRgb = Ref<RigidBody>(rb);
}

void BombRelease::Release(Vec3 velocity) {
    // Played even when the pool had no bomb to give; only the throw is skipped.
    if (FeedBackReleaseBomb) FeedBackReleaseBomb->PlayFeedbacks();
    if (!bomb) return;
    bomb->transform()->SetParent(nullptr);
    if (bombRgb) {
        bombRgb->SetKinematic(false);
        bombRgb->AddForce(velocity * bombSpeed, ForceMode::Force);
    }
}

}  // namespace isle
