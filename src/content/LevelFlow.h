#pragma once
// What every mode with the shared level flow puts on its managers object first, so a new mode gets
// the order right: the analytics, then the game manager with its won jingle, then the shared sounds.

#include <functional>

namespace isle {

class GameObject;
class MyGameManager;

// Adds to `managers`, in this order: the level analytics (listening before the game manager, so a
// completion report names the level just played rather than the next one the manager has already
// moved to), the game manager as `configure` sets it (its settings key, how a level ends) with the
// won jingle as its LevelWonFeedBack, and the level-flow sounds (see AddLevelFlowSounds). The mode
// adds its level manager and the rest after.
MyGameManager* AddLevelFlowManagers(GameObject& managers, const std::function<void(MyGameManager&)>& configure,
                                    bool jingleWhenReachedFirst = true);

}  // namespace isle
