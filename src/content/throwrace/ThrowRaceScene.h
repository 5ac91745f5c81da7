#pragma once
// The throwing race: the player and three opponents throw from island to island, knocking ragdoll
// enemies down, through a table of twelve levels.

namespace isle {
class World;
}

namespace isle::throwrace {

inline constexpr const char* kSceneName = "ThrowRace";
// The mode's name wherever a player reads it: its menu card, the loading screen, its start screen.
inline constexpr const char* kTitle = "THROW RACE";

void BuildThrowRaceScene(World& world);

}  // namespace isle::throwrace
