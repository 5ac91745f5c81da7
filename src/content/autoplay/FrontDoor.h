#pragma once
// Autoplay through the front door: the shell keeps the run's list of modes and, in each world it
// builds, tells the menu's player which mode card to tap next. Empty when the run has no more modes
// to play (the menu's player then taps nothing).

#include <string>

#include "engine/World.h"

namespace isle::autoplay {

class FrontDoorPlan : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    std::string nextMode;  // a scene name, e.g. "TubeRun"
};

}  // namespace isle::autoplay
