/*
 * Copies the current level's throw range from the level table into the opponents' weapons by two
 * routes that meet in Pace. The level-created event sends Apply over the weapons already in the
 * world, while Awake catches copies made later. Apply stores the index before its loop because
 * Pace reads it.
 */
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

void OpponentWeapon::Awake() {
    auto* script = GetComponent<WeaponScript>();
    if (OpponentPace* pace = OpponentPace::Instance(); pace && script) pace->Pace(*script);
}

void OpponentPace::Apply(int levelIndex) {
    const auto& table = LevelTable();
    // Twelve rows give indices 0 to 11, so a level index of 12 takes row 11's range.
    levelIndex_ = std::clamp(levelIndex, 0, static_cast<int>(table.size()) - 1);
    weapons_.clear();
    world().FindObjectsOfType<OpponentWeapon>(weapons_, true);
    for (OpponentWeapon* w : weapons_)
        if (auto* script = w->gameObject()->GetComponent<WeaponScript>()) Pace(*script);
}

void OpponentPace::Pace(WeaponScript& script) const {
    if (levelIndex_ < 0) return;
    const LevelPlan& plan = LevelTable()[static_cast<size_t>(levelIndex_)];
    // A throw drawn in flight keeps its strength; the next one starts from the level's range.
    script.minVelocityStart = plan.opponentMinVelocity;
    if (!script.activated) script.minVelocity = plan.opponentMinVelocity;
    script.maxVelocity = plan.opponentMaxVelocity;
}

}  // namespace isle::throwrace
