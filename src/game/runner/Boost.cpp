/*
 * Raises BOOST with the name of the toucher's root object, so listeners learn the runner and not
 * the part.
 */
#include "game/runner/Boost.h"

#include "engine/GameObject.h"
#include "framework/GameEvent.h"
#include "physics/Collider.h"

namespace isle {

void Boost::OnTriggerEnter(Collider* other) {
    if (!other || !(other->CompareTag("Player") || other->CompareTag("Enemy"))) return;
    GameEvent::Trigger(events::BOOST, other->transform()->Root()->gameObject()->name);
}

}  // namespace isle
