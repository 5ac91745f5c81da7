#pragma once
// The shared materials of the throwing race. Copies of one template share these; per-object colours
// go through property overrides, so tinting a level never copies a material.

#include "content/screens/ScreenKit.h"
#include "engine/Material.h"

namespace isle::throwrace {

struct Palette {
    MaterialRef sand, grass, rock, water, wood, castle, roof;
    MaterialRef enemySkin, enemyCloth, playerCloth, skin, hair;
    MaterialRef bossSkin, bossCloth;
    MaterialRef opponentCloth[3];
    MaterialRef shield, obstacle, bomb, bombPart, goal, marker, cursor, reticle, arc;
    MaterialRef metal, handle, feverGlow, spark, gold, coin, coinFace;

    // Built once for the program; every scene copy refers to the same ones.
    static const Palette& Get();
};

// Colours of the screens, shared by the screenshot check.
namespace ui {
inline constexpr Color StartButton = screens::colors::Play;
inline constexpr Color ContinueButton = screens::colors::Continue;
inline constexpr Color RetryButton = screens::colors::Retry;
inline constexpr Color Panel = Color::FromBytes(20, 40, 70, 200);
inline constexpr Color BarBack = screens::colors::BarBack;
inline constexpr Color LevelBar = Color::FromBytes(255, 205, 40);
inline constexpr Color PlayerBar = Color::FromBytes(70, 170, 255);
inline constexpr Color Fever = Color::FromBytes(255, 80, 200);
}  // namespace ui

}  // namespace isle::throwrace
