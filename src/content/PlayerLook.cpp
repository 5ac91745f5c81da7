/*
 * Keeps the table of looks and turns the stored choice into what a figure wears. The choice is an
 * index into that table, read from the settings again at each call, so a figure already dressed
 * does not change when another look is stored. Cloth and hat materials are created on first use
 * and shared by the figures that wear them.
 */
#include "content/PlayerLook.h"

#include <array>
#include <string>

#include "content/throwrace/Shapes.h"
#include "engine/Mesh.h"
#include "engine/Settings.h"

namespace isle {

namespace {
// The settings hold a position in this table, so reordering the rows changes what players have
// chosen; add new looks at the end. Row 0 is also the fallback.
constexpr PlayerLook kLooks[] = {
    {"BLUE", Color::FromBytes(58, 130, 246), Hat::None},   {"RED", Color::FromBytes(232, 64, 56), Hat::None},
    {"GREEN", Color::FromBytes(60, 186, 92), Hat::Cap},    {"PURPLE", Color::FromBytes(150, 82, 222), Hat::None},
    {"PINK", Color::FromBytes(246, 110, 182), Hat::Cap},   {"NIGHT", Color::FromBytes(44, 44, 66), Hat::TopHat},
};
constexpr int kLookCount = static_cast<int>(std::size(kLooks));

bool IsLook(int i) { return i >= 0 && i < kLookCount; }

// Indexes without a check, so `look` must have passed IsLook.
const MaterialRef& ClothOf(int look) {
    static const std::array<MaterialRef, kLookCount> cloths = [] {
        std::array<MaterialRef, kLookCount> m;
        for (int i = 0; i < kLookCount; ++i) m[i] = Material::Create(std::string("Look") + kLooks[i].name, kLooks[i].cloth);
        return m;
    }();
    return cloths[static_cast<size_t>(look)];
}

// Anything but Cap gets the top hat's cloth, so the caller rules out None first.
const MaterialRef& HatCloth(Hat hat) {
    static const MaterialRef cap = Material::Create("CapCloth", Color::FromBytes(255, 150, 30));
    static const MaterialRef top = Material::Create("TopHatCloth", Color::FromBytes(24, 24, 30));
    return hat == Hat::Cap ? cap : top;
}
}  // namespace

std::span<const PlayerLook> PlayerLooks() { return kLooks; }

int ChosenLook() {
    const int i = Settings::GetInt(PlayerLook_PPK, 0);
    return IsLook(i) ? i : 0;
}

bool StoredLookDamaged() {
    if (!Settings::HasKey(PlayerLook_PPK)) return false;
    // A value of another kind reads as the fallback both times; a look reads the same both times.
    const int a = Settings::GetInt(PlayerLook_PPK, -1), b = Settings::GetInt(PlayerLook_PPK, -2);
    // Text under the key reads as -1 and then -2, which differ; a stored 9 reads the same twice
    // but fails IsLook.
    return a != b || !IsLook(a);
}

bool StoreLook(int index) {
    if (!IsLook(index)) return false;
    Settings::SetInt(PlayerLook_PPK, index);
    return true;
}

MaterialRef PlayerCloth(const MaterialRef& modeCloth) {
    const int look = ChosenLook();
    // With no mode cloth to keep, the first look falls back to its own colour in the table.
    return look == 0 && modeCloth ? modeCloth : ClothOf(look);
}

GameObject* PutOnHat(GameObject& parent, Vec3 top, float width, Transform* above) {
    return PutOnHat(parent, top, width, ChosenLook(), above);
}

GameObject* PutOnHat(GameObject& parent, Vec3 top, float width, int look, Transform* above) {
    if (!IsLook(look) || kLooks[look].hat == Hat::None) return nullptr;
    using throwrace::Shape;
    const Hat hat = kLooks[look].hat;
    const MaterialRef& cloth = HatCloth(hat);
    GameObject* root = throwrace::Child(parent, "Hat", top);
    if (hat == Hat::Cap) {
        Shape(*root, "Dome", Mesh::Sphere(), cloth, {0, width * 0.04f, 0}, {width * 1.02f, width * 0.55f, width * 1.02f});
        Shape(*root, "Peak", Mesh::Cube(), cloth, {0, 0, width * 0.5f}, {width * 0.7f, width * 0.05f, width * 0.45f});
    } else {
        Shape(*root, "Brim", Mesh::Cylinder(), cloth, {0, 0, 0}, {width * 1.35f, width * 0.05f, width * 1.35f});
        Shape(*root, "Top", Mesh::Cylinder(), cloth, {0, width * 0.42f, 0}, {width * 0.85f, width * 0.4f, width * 0.85f});
    }
    // Adds to the current height, so a second call for the same `above` lifts it again. At width
    // 0.4 a cap raises it by 0.14 and a top hat by 0.34.
    if (above) above->SetLocalPosition(above->LocalPosition() + Vec3(0, hat == Hat::Cap ? width * 0.35f : width * 0.85f, 0));
    return root;
}

}  // namespace isle
