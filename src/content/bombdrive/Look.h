#pragma once
// The bomb drive's shared materials. The floor's two materials carry the names the vehicles' ground
// reading knows: "grass" and "dirt".

#include "engine/Material.h"

namespace isle::bombdrive {

struct Look {
    MaterialRef grass, dirt, wall, ramp, mover, snatcher, laser, target, post;
    MaterialRef playerZone, enemyZone, playerCar, playerCar2, cabin, tyre, bomb, fuse, mine, spark, smoke;
    MaterialRef crate, star, prop;
    MaterialRef opponentCar[3];

    static const Look& Get();
};

namespace colors {
inline constexpr Color Sky = Color::FromBytes(150, 205, 240);
inline constexpr Color Player = Color::FromBytes(60, 140, 255);
inline constexpr Color Player2 = Color::FromBytes(60, 210, 120);
inline constexpr Color Opponent[3] = {Color::FromBytes(240, 70, 60), Color::FromBytes(250, 160, 30),
                                      Color::FromBytes(190, 80, 220)};
inline constexpr Color Gold = Color::FromBytes(255, 205, 40);
}  // namespace colors

}  // namespace isle::bombdrive
