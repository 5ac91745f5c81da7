#pragma once
// The patrol round shared by the opponents and the free bots: the next point of a circuit, in order
// or at random, and the level builder's points for a character that brings none of its own.

#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"

namespace isle {

class NavMeshAgent;

namespace patrol {

// Sends the agent to the next point and advances `destPoint`; nothing without points.
void GotoNextPoint(const std::vector<Ref<Transform>>& points, bool randomWalk, int& destPoint, NavMeshAgent* agent);
// The character's own points, else the level builder's.
void FallBackToLevelPoints(std::vector<Ref<Transform>>& points);

}  // namespace patrol
}  // namespace isle
