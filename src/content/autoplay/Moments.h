#pragma once
// Moments a run can be pictured at. Every mode with the shared screens has "start" (the start screen
// fully shown), "won" and "lost" (the won or death screen fully shown), and "pause" and "sky" (the
// pause screen, or the sky view over it, which the run opens itself a few seconds into play) and
// "card" (the level card before the next level or a retry); the race adds "aim" (the player dragging, the
// arc drawn) and "boss" (a boss level with its panel up). A mode lists its own in its scene entry.

#include <string>
#include <string_view>
#include <vector>

#include "content/SceneRegistry.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace isle {
class GameObject;
}  // namespace isle

namespace isle::autoplay {

// Whether a screen panel is up and fully faded in.
bool PanelShown(const Ref<GameObject>& panel);

// "start", "won", "lost", "pause", "sky" and "card".
std::vector<SceneMoment> ScreenMoments();
// The race's: the screens' and "aim".
std::vector<SceneMoment> RaceMoments();

// The moments the shell still waits for a picture of in this world (--screenshot-at), filled as the
// world starts. A mode's own player reads it to steer into a moment that would not come by itself:
// the menu's opens the panel a picture shows, the bomb drive's plays a level by two for the split screen.
class PicturesAsked : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    void Ask(std::string_view moment);
    bool Asked(std::string_view moment) const;

private:
    std::vector<std::string> moments_;
};

// Whether a picture of `moment` is asked for in `world`.
bool PictureAsked(const World& world, std::string_view moment);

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
