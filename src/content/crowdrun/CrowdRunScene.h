#pragma once
// The crowd run: lead a crowd through an arena, recruit the patrolling bots, take bots from smaller
// crowds and outlast the rivals through the elimination rounds of the clock.

namespace isle {
class World;
}

namespace isle::crowdrun {

void BuildCrowdRunScene(World& world);

}  // namespace isle::crowdrun
