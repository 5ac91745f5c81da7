#pragma once
// The arena: a walled field of grass with dirt rings round the fenced scoring zones (no jumping in
// over the fence), ramps, loose cones, moving blocks, a gate that snatches a carried bomb, a
// bullseye that calls a bonus drop, a spinning laser turret, and the points things fall from.

#include <vector>

#include "engine/GameObject.h"

namespace isle {
class BombSpawnerMulti;
class MoveObstacle;
}  // namespace isle

namespace isle::bombdrive {

namespace arena {
inline constexpr float Half = 30.f;      // the field runs from -30 to 30 on x and z
inline constexpr float ZoneHalf = 4.5f;  // a zone's pad, inside its fence
inline constexpr float DirtRing = 5.f;   // dirt round each fence
inline constexpr Vec3 PlayerZone{0, 0, -21};
inline constexpr Vec3 EnemyZones[3] = {{0, 0, 21}, {-21, 0, 0}, {21, 0, 0}};
inline constexpr Vec3 PlayerStarts[2] = {{0, 0, -9}, {5, 0, -9}};
inline constexpr Vec3 OpponentStarts[3] = {{0, 0, 9}, {-10, 0, -2}, {10, 0, -2}};
}  // namespace arena

struct Arena {
    GameObject* root = nullptr;
    GameObject* playerZone = nullptr;
    GameObject* enemyZones[3] = {};
    std::vector<MoveObstacle*> movers;
    GameObject* snatcher = nullptr;
    GameObject* target = nullptr;
    GameObject* laser = nullptr;
    std::vector<Transform*> minePoints;  // the last one is a spare the spawner never draws
    std::vector<Transform*> dropPoints;
};

Arena BuildArena(World& world);

// The floor's mesh: quads of grass and of dirt, one sub-mesh each, so a ray's triangle names its
// material. Exposed for the tests of the ground reading.
struct FloorMesh {
    std::vector<Vec3> vertices;
    std::vector<std::vector<int>> subMeshes;  // 0 grass, 1 dirt
};
FloorMesh MakeFloorMesh();
bool IsDirt(float x, float z);

}  // namespace isle::bombdrive
