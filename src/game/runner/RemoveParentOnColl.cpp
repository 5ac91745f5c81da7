/*
 * Contact with anything but a coin or a player detaches the tube once; with no parent left,
 * further contacts do nothing.
 */
#include "game/runner/RemoveParentOnColl.h"

#include "engine/GameObject.h"
#include "framework/GameEvent.h"
#include "physics/Collider.h"

namespace isle {

void RemoveParentOnColl::Start() {
    if (RemoveFeedback) RemoveFeedback->Initialization(gameObject());
}

void RemoveParentOnColl::OnTriggerEnter(Collider* other) {
    if (!other || other->CompareTag("Coin") || other->CompareTag("Player")) return;
    if (!RootTrans || !RootTrans->Parent()) return;
    if (RemoveFeedback) RemoveFeedback->PlayFeedbacks();
    // The root must be read before detaching: afterwards the tube would be its own root and the
    // event would carry the wrong name.
    mainRootTrans = RootTrans->Root();
    RootTrans->SetParent(nullptr, true);
    GameEvent::Trigger(events::LostTube, mainRootTrans->gameObject()->name);
}

}  // namespace isle
