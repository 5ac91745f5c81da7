#include "game/ui/AnimHelper.h"

#include "engine/GameObject.h"

namespace isle {

void AnimHelper::OnEnable() { EventStartListening<GameEvent>(this); }
void AnimHelper::OnDisable() { EventStopListening<GameEvent>(this); }

// Asked each time rather than kept from the first frame: a model made inside the pool has the pool
// for a root until the spawner takes its runner out.
const std::string& AnimHelper::RunnerName() const { return transform()->Root()->gameObject()->name; }

void AnimHelper::OnEvent(GameEvent e) {
    if (e.Is("SectionStart")) {
        hasWon = false;
    } else if (e.Is("CROSSEDLINE") || e.Is("LASTHOLE")) {
        if (hasWon) return;
        hasWon = true;
        if (e.HasValue(RunnerName()) && anim) anim->SetTrigger(VictoryAnim);
    } else if (e.Is("BOOST")) {
        if (e.HasValue(RunnerName()) && anim) anim->SetTrigger(VictoryAnim);
    }
}

}  // namespace isle
