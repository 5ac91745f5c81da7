#pragma once
// The bomb drive's level table: each level says how many computer drivers come, how well they
// drive, which hazards are out, how often bombs and bonus drops fall, and how long the clock runs.
// Levels past the last play the last one again.

#include <vector>

namespace isle::bombdrive {

struct DrivePlan {
    int opponents = 1;       // 1 to 3 computer drivers, each with its zone
    float skill = 0.4f;      // 0..1: how close to the zone's middle they aim and how soon they press again
    float rest = 0;          // seconds more each waits after a throw before pressing again
    int movers = 0;          // moving blocks, 0 to 3
    float moverTime = 3.f;   // seconds of a mover's leg
    bool snatcher = false;   // the gate that takes a carried bomb
    bool mines = false;      // loose bombs falling into the arena
    float mineMin = 8, mineMax = 12;
    float dropMin = 9, dropMax = 14;  // bonus crates
    float seconds = 60;      // the level clock
};

const std::vector<DrivePlan>& DriveLevels();
// The plan for a level index, the last one for any index past the table.
const DrivePlan& DrivePlanFor(int levelIndex);

}  // namespace isle::bombdrive
