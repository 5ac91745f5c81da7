#include "game/enemies/PatrolCircuit.h"

#include "engine/Random.h"
#include "game/core/LevelSectionSpawner.h"
#include "navigation/NavMeshAgent.h"

namespace isle::patrol {

void GotoNextPoint(const std::vector<Ref<Transform>>& points, bool randomWalk, int& destPoint, NavMeshAgent* agent) {
    const int count = static_cast<int>(points.size());
    if (count == 0) return;
    if (randomWalk) {
        // The draw never reaches the last point; a draw of the current point restarts the round.
        int r = count > 1 ? Random::Range(0, count - 1) : 0;
        destPoint = r == destPoint ? 0 : r;
    }
    if (destPoint >= count) destPoint = 0;
    if (agent && points[destPoint]) agent->SetDestination(points[destPoint]->Position());
    destPoint = (destPoint + 1) % count;
}

void FallBackToLevelPoints(std::vector<Ref<Transform>>& points) {
    if (!points.empty()) return;
    if (LevelSectionSpawner* builder = LevelSectionSpawner::Instance()) points = builder->PatrollPoints;
}

}  // namespace isle::patrol
