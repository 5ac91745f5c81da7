#include "game/ui/AnimHelper.h"

#include "engine/GameObject.h"

namespace isle {


// Asked each time rather than kept from the first frame: a model made inside the pool has the pool
// for a root until the spawner takes its runner out.
const std::string& AnimHelper::RunnerName() const { return transform()->Root()->gameObject()->name; }

void AnimHelper::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) {
        hasWon = false;
    } else if (e.Is(events::CROSSEDLINE) || e.Is(events::LASTHOLE)) {
        if (hasWon) return;
        hasWon = true;
        if (e.HasValue(RunnerName()) && anim) anim->SetTrigger(VictoryAnim);
    } else if (e.Is(events::BOOST)) {
        if (e.HasValue(RunnerName()) && anim) anim->SetTrigger(VictoryAnim);
    }
}

}  // namespace isle
