#pragma once
// Queries and building of the current world's navigation mesh, for game code.

#include <vector>

#include "engine/Math.h"

namespace isle {

class World;

class NavMesh {
public:
    // Cuts a fresh mesh from the static colliders now; agents are placed on it again.
    static bool Build();
    // Called when a level has been laid out: rebuilds the mesh of a world that walks on one, and
    // costs nothing in a world without agents.
    static void LevelLaidOut(World& world);
    // The point of the mesh nearest to `point` within `maxDistance`, if any.
    static bool SamplePosition(const Vec3& point, float maxDistance, Vec3& out);
    // The corners of the path from `from` to the mesh point nearest `to`; false without one.
    static bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);
};

}  // namespace isle
