#pragma once
// The tube race's picture moments: the shared "start" and "won", and "stack": the player's runner
// mid-track on a stack of tubes with a rival beside it, the clock running.

#include <vector>

#include "content/SceneRegistry.h"

namespace isle::tuberun {

std::vector<SceneMoment> TubeRunMoments();

}  // namespace isle::tuberun
