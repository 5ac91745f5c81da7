#include "content/throwrace/OpponentPace.h"

#include <algorithm>

#include "content/throwrace/Levels.h"
#include "engine/World.h"
#include "game/combat/WeaponScript.h"
#include "game/core/MyGameManager.h"

namespace isle::throwrace {

void OpponentPace::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionCreated)) Apply(MyGameManager::CurLevelNum);
}

void OpponentPace::Apply(int levelIndex) {
    const auto& table = LevelTable();
    const LevelPlan& plan = table[static_cast<size_t>(std::clamp(levelIndex, 0, static_cast<int>(table.size()) - 1))];
    weapons_.clear();
    world().FindObjectsOfType<OpponentWeapon>(weapons_, true);
    for (OpponentWeapon* w : weapons_) {
        auto* script = w->gameObject()->GetComponent<WeaponScript>();
        if (!script) continue;
        // A throw drawn in flight keeps its strength; the next one starts from the level's range.
        script->minVelocityStart = plan.opponentMinVelocity;
        if (!script->activated) script->minVelocity = plan.opponentMinVelocity;
        script->maxVelocity = plan.opponentMaxVelocity;
    }
}

}  // namespace isle::throwrace
