#pragma once
// The player's look, chosen in the menu's looks panel and worn by the player's figure in every
// mode: a cloth colour and, for some looks, a hat. The first look is each mode's own blue, so a
// player who never chose one sees the figures as the modes were made.

#include <span>

#include "engine/GameObject.h"
#include "engine/Material.h"

namespace isle {

// int, the index of the chosen look; missing, damaged or out of range reads as the first look.
inline constexpr const char* PlayerLook_PPK = "PlayerLook";

enum class Hat { None, Cap, TopHat };

struct PlayerLook {
    const char* name;  // as the looks panel shows it
    Color cloth;
    Hat hat;
};

std::span<const PlayerLook> PlayerLooks();
// The stored choice, or 0 when nothing usable is stored.
int ChosenLook();
// Whether the store holds something under the key that is not a look (for the menu to say so).
bool StoredLookDamaged();
// Stores a look; an index that is not a look is refused and the choice stays.
bool StoreLook(int index);

// What the player's figure wears: the mode's own cloth for the first look, the chosen look's otherwise.
MaterialRef PlayerCloth(const MaterialRef& modeCloth);
// The chosen look's hat, its brim resting at `top` (local to `parent`) and `width` across; null
// for a look without a hat. What floats over the head (`above`, a leader's crown) is lifted clear
// of the hat.
GameObject* PutOnHat(GameObject& parent, Vec3 top, float width, Transform* above = nullptr);
// The same for a given look, for the looks panel's preview.
GameObject* PutOnHat(GameObject& parent, Vec3 top, float width, int look, Transform* above);

}  // namespace isle
