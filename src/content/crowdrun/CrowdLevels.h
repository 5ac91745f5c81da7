#pragma once
// The crowd run's level table: each level a square arena with more bots, more rivals, more
// obstacles and a longer clock than the one before.

#include <vector>

namespace isle::crowdrun {

struct CrowdLevel {
    float arenaHalf;  // the arena runs from -arenaHalf to +arenaHalf on x and z
    int bots;         // free bots at the start
    int nearStart;    // of those, how many stand round the player's start, for a quick first crowd
    int rivals;       // opponent leaders
    int drops;        // bots that parachute in during the level
    int obstacles;
    int parts;        // elimination rounds; each lasts kPartSeconds
    float rivalSpeed; // how fast the rivals walk (the player's leader follows the finger at 6.5)
};

inline constexpr int kPartSeconds = 10;
inline constexpr int kMaxRivals = 6;

const std::vector<CrowdLevel>& CrowdLevelTable();

}  // namespace isle::crowdrun
