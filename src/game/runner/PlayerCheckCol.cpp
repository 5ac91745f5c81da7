/*
 * isDead is the latch between two events: a trigger touch sets it and reports how the run ended,
 * and SectionPrepare clears it and stands the character up again.
 */
#include "game/runner/PlayerCheckCol.h"

#include "engine/GameObject.h"
#include "physics/Collider.h"

namespace isle {


const std::string& PlayerCheckCol::RunnerName() const { return transform()->Root()->gameObject()->name; }

void PlayerCheckCol::SetIks(bool on) {
    for (auto& ik : Iks)
        if (ik) ik->SetEnabled(on);
}

void PlayerCheckCol::OnEvent(const GameEvent& e) {
    if (!e.Is(events::SectionPrepare)) return;
    isDead = false;
    SetIks(true);
    if (RagDoll) {
        // The object is switched on first, as a fall may have left it inactive.
        RagDoll->gameObject()->SetActive(true);
        RagDoll->ResetRagdoll();
    }
}

void PlayerCheckCol::OnTriggerEnter(Collider* other) {
    if (isDead || !other) return;
    if (other->CompareTag("Finish")) {
        // Set before the event goes out, so a touch during its delivery cannot report a second
        // ending.
        isDead = true;
        GameEvent::Trigger(events::CROSSEDLINE, RunnerName());
        return;
    }
    if (other->CompareTag("Player")) return;
    isDead = true;
    SetIks(false);
    if (RagDoll) {
        // ShootMe takes the push direction from shooter, so it has to be set first.
        RagDoll->shooter = other->transform();
        RagDoll->ShootMe(HeadRagDoll.Get());
    }
    GameEvent::Trigger(events::GameOver, RunnerName());
}

}  // namespace isle
