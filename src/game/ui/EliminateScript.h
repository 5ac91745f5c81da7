#pragma once
// The elimination countdown of the elimination rounds. For now it holds who is ranked last, which
// the ranking writes after each ranking; the countdown itself comes with the timers.

#include <string>

#include "framework/SceneSingleton.h"

namespace isle {

class EliminateScript : public SceneSingleton<EliminateScript> {
public:
    EliminateScript() { receivesFrameHooks_ = false; }

    std::string lastPosPlayer;
};

}  // namespace isle
