/*
 * Fills one table of materials on the first call to Get and hands out the same const reference
 * from then on. The screens read colours from it too, so changing an entry can recolour the
 * display as well as the objects in the world.
 */
#include "content/throwrace/Palette.h"

namespace isle::throwrace {

const Palette& Palette::Get() {
    static const Palette p = [] {
        Palette m;
        m.sand = Material::Create("Sand", Color::FromBytes(236, 214, 160));
        // The same bytes as the ground of the last colour set, as water's are its fog; a change
        // here does not reach that set.
        m.grass = Material::Create("Grass", Color::FromBytes(110, 196, 90));
        m.rock = Material::Create("Rock", Color::FromBytes(130, 126, 120));
        m.water = Material::Create("Water", Color::FromBytes(60, 150, 220));
        m.wood = Material::Create("Wood", Color::FromBytes(150, 100, 60));
        m.castle = Material::Create("Castle", Color::FromBytes(200, 196, 186));
        m.roof = Material::Create("Roof", Color::FromBytes(200, 60, 60));
        m.enemySkin = Material::Create("EnemySkin", Color::FromBytes(120, 200, 110));
        m.enemyCloth = Material::Create("EnemyCloth", Color::FromBytes(150, 60, 170));
        m.bossSkin = Material::Create("BossSkin", Color::FromBytes(150, 110, 200));
        m.bossCloth = Material::Create("BossCloth", Color::FromBytes(170, 30, 40));
        m.playerCloth = Material::Create("PlayerCloth", Color::FromBytes(40, 120, 240));
        m.skin = Material::Create("Skin", Color::FromBytes(250, 200, 160));
        m.hair = Material::Create("Hair", Color::FromBytes(70, 45, 30));
        // The index is the opponent's: the screens colour the bar of opponent i with entry i, so
        // reordering these recolours the ranked list.
        m.opponentCloth[0] = Material::Create("OpponentRed", Color::FromBytes(230, 70, 60));
        m.opponentCloth[1] = Material::Create("OpponentYellow", Color::FromBytes(240, 200, 40));
        m.opponentCloth[2] = Material::Create("OpponentGreen", Color::FromBytes(50, 180, 120));
        m.shield = Material::Create("Shield", Color::FromBytes(90, 110, 150));
        m.obstacle = Material::Create("Obstacle", Color::FromBytes(120, 90, 70));
        m.bomb = Material::Create("Bomb", Color::FromBytes(40, 40, 48));
        m.bombPart = Material::Create("BombPart", Color::FromBytes(255, 120, 30));
        // These components run from 0 to 1, not 0 to 255; the alpha of 0.35 needs the transparent
        // shader to show what is behind.
        m.goal = Material::Create("Goal", Color(1.f, 0.85f, 0.2f, 0.35f), ShaderKind::Transparent);
        m.marker = Material::Create("JumpMarker", Color(1, 1, 1, 0.25f), ShaderKind::Transparent);
        m.cursor = Material::Create("Cursor", Color::FromBytes(255, 60, 60), ShaderKind::Unlit);
        m.reticle = Material::Create("Reticle", Color(1, 1, 1, 0.6f), ShaderKind::Transparent);
        m.arc = Material::Create("Arc", Color::FromBytes(255, 255, 255), ShaderKind::Unlit);
        m.metal = Material::Create("Metal", Color::FromBytes(200, 205, 215));
        m.handle = Material::Create("Handle", Color::FromBytes(110, 70, 40));
        // Matches the fever colour of the screens, which is a separate constant, so the two have
        // to be changed together.
        m.feverGlow = Material::Create("FeverGlow", Color::FromBytes(255, 80, 200), ShaderKind::Unlit);
        m.spark = Material::Create("Spark", Color::FromBytes(255, 230, 120), ShaderKind::Unlit);
        m.gold = Material::Create("Gold", Color::FromBytes(255, 200, 40));
        // The coin icon draws this as its rim and coinFace at 0.7 of the size on top: a 60 wide
        // icon has a 42 wide face.
        m.coin = Material::Create("Coin", Color::FromBytes(240, 170, 20));
        m.coinFace = Material::Create("CoinFace", Color::FromBytes(255, 225, 90));
        return m;
    }();
    return p;
}

}  // namespace isle::throwrace
