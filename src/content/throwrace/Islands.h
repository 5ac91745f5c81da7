#pragma once
// The islands of the race (the section templates) and what stands on them: ragdoll enemies,
// shields, obstacles, bombs, coins, the section goal and the jump marker in the gap after it.
//
// Every island keeps the layout the level builder and the throwers rely on: the stand point is its
// first child, the ground its second and the aim point its third.

#include <vector>

#include "engine/Math.h"
#include "engine/Prefab.h"

namespace isle::throwrace {

// Island geometry, in the island's own frame (its origin is where the builder places it).
namespace island {
inline constexpr float StandZ = -5.f;   // where throwers stand
inline constexpr float AimZ = 4.8f;     // the aim point; the player's cursor sits 2 beyond it
inline constexpr float EnemyZ = 6.8f;   // enemies stand at the cursor's depth
inline constexpr float GoalZ = 10.2f;   // the goal gate, behind the enemies
inline constexpr float Spacing = 24.f;  // distance between islands (the builder's minSpaceIsland)
inline constexpr float HalfWidth = 9.f;
inline constexpr float NearEdge = -7.f;
inline constexpr float FarEdge = 11.f;
}  // namespace island

// The lanes of the four throwers, left to right; the player's is the second.
inline constexpr float kLaneX[4] = {-6.f, -2.f, 2.f, 6.f};
inline constexpr int kPlayerLane = 1;

// A standing enemy made of primitive bones; tagged "Enemy", its bone colliders "RagDoll".
PrefabRef EnemyPrefab();
// The boss of a boss level: a big enemy with a bat (see Boss.h).
PrefabRef BossPrefab();
// A bomb that blows up when a weapon touches it, setting off neighbours and knocking enemies down.
PrefabRef BombPrefab();
// A spinning gold coin, tagged "Coin", that the player's thrown weapon takes as it flies through.
PrefabRef CoinPrefab();
inline constexpr int kCoinValue = 1;
// Where the player's throw at `target` (in an island's frame) passes `along` of the way there: the
// throw leaves the player's hand in its lane at the game's fixed 45 degrees.
Vec3 OnPlayersThrow(Vec3 target, float along);

// The island templates, in the order the level table refers to them.
enum class IslandKind { Pair, Shielded, Bombs, Wall, Crowd, Fort, Camp, Barracks, Keep, Citadel, Boss, Boss2, Boss3, Count };
const std::vector<PrefabRef>& IslandTemplates();
PrefabRef IslandTemplate(IslandKind kind);
// Enemies each template holds, for the level table's sanity checks and docs.
int EnemiesOn(IslandKind kind);

}  // namespace isle::throwrace
