#pragma once
// The names of the game's sounds and music tracks, as its sound table knows them. A mode with a
// sound of its own adds the name here and one row to the sound table (src/audio/SoundTable.cpp).

namespace isle::sounds {

inline constexpr const char* Throw = "throw";        // a weapon leaves the hand
inline constexpr const char* Catch = "catch";        // a recalled weapon is caught
inline constexpr const char* Hit = "hit";            // a weapon strikes a body
inline constexpr const char* Thunk = "thunk";        // a weapon knocks on a shield, a wall or the ground
inline constexpr const char* Fall = "fall";          // a knocked-down body falls and lands
inline constexpr const char* Boom = "boom";          // a bomb goes off
inline constexpr const char* Goal = "goal";          // a weapon passes a section's goal
inline constexpr const char* Fever = "fever";        // the fever weapon comes into the hand
inline constexpr const char* Coin = "coin";          // coins are added
inline constexpr const char* Click = "click";        // a button is tapped
inline constexpr const char* Won = "won";            // a level is won
inline constexpr const char* Lost = "lost";          // a level is lost
inline constexpr const char* TubeAdd = "tube_add";   // a tube is stacked under a runner
inline constexpr const char* TubeLose = "tube_lose"; // a tube is knocked off
inline constexpr const char* Boost = "boost";        // a speed boost
inline constexpr const char* Engine = "engine";      // a vehicle's hum (a loop; pitch from speed)
inline constexpr const char* Pickup = "pickup";      // a bot joins a crowd

// Music tracks.
inline constexpr const char* MenuMusic = "menu";
inline constexpr const char* PlayMusic = "play";

}  // namespace isle::sounds
