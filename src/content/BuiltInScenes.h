#pragma once
// The scenes shipped with the game.

#include "content/SceneNames.h"
#include "content/SceneRegistry.h"

namespace isle {

// The scene the game starts in when none is asked for: the front door, where the player picks a mode.
inline constexpr const char* kDefaultScene = kMenuSceneName;

// One line a mode: static libraries drop objects nothing refers to, so scenes are added by hand here.
void RegisterBuiltInScenes(SceneRegistry& registry);

}  // namespace isle
