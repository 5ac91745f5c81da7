#pragma once
// Autoplay through the front door: the shell keeps the run's list of modes and, in each world it
// builds, tells the menu's player which mode card to tap next. Empty when the run has no more modes
// to play (the menu's player then taps nothing).

#include <array>
#include <string>

#include "engine/World.h"

namespace isle::autoplay {

// The modes a run through the front door can play (--modes all: every one, in this order, the order
// of the menu's cards).
inline constexpr std::array<const char*, 4> kFrontDoorModes = {"ThrowRace", "TubeRun", "BombDrive", "CrowdRun"};

class FrontDoorPlan : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    std::string nextMode;  // a scene name, e.g. "TubeRun"
};

}  // namespace isle::autoplay
