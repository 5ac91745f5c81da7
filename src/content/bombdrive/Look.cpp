/*
 * Builds the mode's whole set of materials in one place and shares it with every caller. The first
 * call to Get creates them; later calls return the same object, so a material changed through one
 * reference changes for all its users. Cars and stars take their colours from the constants in the
 * header, which the score board and clock also use, so a new colour there changes both together.
 */
#include "content/bombdrive/Look.h"

namespace isle::bombdrive {

const Look& Look::Get() {
    // A local static runs its initialiser once, on the first call, so Material::Create must be
    // usable by then.
    static const Look look = [] {
        Look l;
        l.grass = Material::Create("grass", Color::FromBytes(120, 190, 90));
        l.dirt = Material::Create("dirt", Color::FromBytes(150, 110, 70));
        l.wall = Material::Create("Wall", Color::FromBytes(235, 235, 225));
        l.ramp = Material::Create("Ramp", Color::FromBytes(250, 200, 70));
        l.mover = Material::Create("Mover", Color::FromBytes(90, 90, 110));
        l.snatcher = Material::Create("Snatcher", Color::FromBytes(120, 255, 240), ShaderKind::Unlit);
        l.laser = Material::Create("Laser", Color::FromBytes(255, 40, 40), ShaderKind::Unlit);
        l.target = Material::Create("Target", Color::FromBytes(255, 255, 255));
        l.post = Material::Create("Post", Color::FromBytes(60, 60, 70));
        l.playerZone = Material::Create("PlayerZone", Color::FromBytes(80, 150, 255));
        l.enemyZone = Material::Create("EnemyZone", Color::FromBytes(235, 80, 70));
        l.playerCar = Material::Create("PlayerCar", colors::Player);
        l.playerCar2 = Material::Create("PlayerCar2", colors::Player2);
        // The three opponent materials share one name and differ only in colour: tell them apart
        // by index.
        for (int i = 0; i < 3; ++i) l.opponentCar[i] = Material::Create("OpponentCar", colors::Opponent[i]);
        l.cabin = Material::Create("Cabin", Color::FromBytes(200, 230, 255));
        l.tyre = Material::Create("Tyre", Color::FromBytes(35, 35, 40));
        l.bomb = Material::Create("Bomb", Color::FromBytes(30, 30, 35));
        l.fuse = Material::Create("Fuse", Color::FromBytes(255, 170, 40), ShaderKind::Unlit);
        l.mine = Material::Create("Mine", Color::FromBytes(200, 40, 40));
        l.spark = Material::Create("Spark", Color::FromBytes(255, 230, 120), ShaderKind::Unlit);
        // The one colour here with an alpha below full, 160 of 255, hence the transparent shader
        // kind.
        l.smoke = Material::Create("Smoke", Color::FromBytes(220, 220, 220, 160), ShaderKind::Transparent);
        l.crate = Material::Create("Crate", Color::FromBytes(190, 130, 70));
        l.star = Material::Create("Star", colors::Gold, ShaderKind::Unlit);
        l.prop = Material::Create("Prop", Color::FromBytes(255, 120, 40));
        return l;
    }();
    return look;
}

}  // namespace isle::bombdrive
