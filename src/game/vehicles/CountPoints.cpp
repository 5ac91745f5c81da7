/*
 * Raises one point event for each bomb-tagged collider that enters, with the side chosen by the
 * zone's owner.
 */
#include "game/vehicles/CountPoints.h"

#include "engine/GameObject.h"
#include "framework/GameEvent.h"
#include "physics/Collider.h"

namespace isle {

void CountPoints::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Bomb")) return;
    GameEvent::Trigger(curZone == ZoneType::PLAYER ? PointEnemy : PointUser);
}

}  // namespace isle
