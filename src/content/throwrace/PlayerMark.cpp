/*
 * On a random level, replaces the table's points with the enemy count recorded for section 0; a
 * missing or zero count leaves the table's figure standing.
 */
#include "content/throwrace/PlayerMark.h"

#include "game/core/LevelSectionSpawner.h"

namespace isle::throwrace {

void PlayerMark::OnEvent(const GameEvent& e) {
    if (!e.Is(events::SectionCreated)) return;
    LevelSectionSpawner* builder = LevelSectionSpawner::Instance();
    if (!builder || !builder->CurrentLevelData.randomCreation) return;
    auto first = builder->EnemiesPerSecion.find(0);
    if (first != builder->EnemiesPerSecion.end() && first->second > 0) builder->CurrentLevelData.PointsToSolve = first->second;
}

}  // namespace isle::throwrace
