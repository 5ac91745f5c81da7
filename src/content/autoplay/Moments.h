#pragma once
// Moments a run can be pictured at. Every mode with the shared screens has "start" (the start screen
// fully shown) and "won" (the won screen fully shown); the race adds "aim" (the player dragging, the
// arc drawn) and "boss" (a boss level with its panel up). A mode lists its own in its scene entry.

#include <string>
#include <vector>

#include "content/SceneRegistry.h"
#include "engine/Object.h"

namespace isle {
class GameObject;
class World;
}  // namespace isle

namespace isle::autoplay {

// Whether a screen panel is up and fully faded in.
bool PanelShown(const Ref<GameObject>& panel);

// "start" and "won", read from the screens manager.
std::vector<SceneMoment> ScreenMoments();
// The race's: the screens' and "aim".
std::vector<SceneMoment> RaceMoments();

// Watches one moment frame by frame and says on which frame it is reached.
class MomentWatch {
public:
    explicit MomentWatch(const SceneMoment* moment) : moment_(moment) {}
    // Call once a frame, after the frame ran; true on the frame the moment is reached.
    bool Step(World& world);

private:
    const SceneMoment* moment_;
    int held_ = 0;
    bool done_ = false;
};

}  // namespace isle::autoplay
