#pragma once
// The five weapon templates of the race, in the weapon registry's order: 0 is the player's (and the
// fever weapon), 1 to 3 the opponents' picks, 4 a spare the opponents never draw.

#include <vector>

#include "engine/Prefab.h"

namespace isle::throwrace {

const std::vector<PrefabRef>& WeaponTemplates();

// Opponents launch by a push over one physics step: these strengths make the average throw land
// on the aim point, the strongest ones reach the goal behind the enemies.
namespace opponentThrow {
inline constexpr float MinVelocity = 28.f;
inline constexpr float MaxVelocity = 52.f;
inline constexpr float FiringAngle = 9.f;
}  // namespace opponentThrow

}  // namespace isle::throwrace
