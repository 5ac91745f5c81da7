#pragma once
// The bomb drive: one player (or two at one screen) against computer drivers in a walled arena,
// throwing bombs into the rivals' zones before the clock runs out.

#include <vector>

#include "content/SceneRegistry.h"

namespace isle {
class World;
}

namespace isle::bombdrive {

inline constexpr const char* kSceneName = "BombDrive";
// The mode's name wherever a player reads it: its menu card, the loading screen, its start screen.
inline constexpr const char* kTitle = "BOMB DRIVE";
// The settings key of the level reached in this mode; the race's own stays untouched.
inline constexpr const char* MaxPassedLevel_PPK = "MaxPassedLevel_BombDrive";

void BuildBombDriveScene(World& world);
// Adds the game's own player for --autoplay.
void AddDriveAutoPlayer(World& world);
// "start", "drive", "bomb", "split" and "won".
std::vector<SceneMoment> DriveMoments();

}  // namespace isle::bombdrive
