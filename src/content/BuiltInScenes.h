#pragma once
// The scenes shipped with the game.

#include "content/SceneRegistry.h"

namespace isle {

// The scene the game starts in when none is asked for.
inline constexpr const char* kDefaultScene = "ThrowRace";

// One line a mode: static libraries drop objects nothing refers to, so scenes are added by hand here.
void RegisterBuiltInScenes(SceneRegistry& registry);

}  // namespace isle
