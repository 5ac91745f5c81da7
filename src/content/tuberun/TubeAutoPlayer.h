#pragma once
// Plays the tube race as a person would, through the same pointer: it taps the screens' buttons once
// they have faded in and, while the runner runs, looks down the track at the next obstacle and taps
// until the stack is tall enough to pass it, and no taller. The same code in a window and headless.

#include <vector>

#include "content/autoplay/Taps.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace isle {
class Button;
class PlayerAddNewTube;
}  // namespace isle

namespace isle::tuberun {

class TrackObstacle;

class TubeAutoPlayer : public Component {
public:
    float tapDelay = 0.6f;  // a look at a new screen before tapping its button

    // Tubes the stack should have now: what the next obstacle ahead needs (and one that follows
    // close behind it); 0 when nothing is ahead.
    int TubesWanted() const;
    int taps() const { return taps_; }
    int stackTaps() const { return stackTaps_; }
    // Obstacles read so far, one look each.
    int reads() const { return reads_; }

    void Update() override;

private:
    PlayerAddNewTube* PlayerStack() const;
    // What TubesWanted says, and where the obstacle it is for begins (far away when none is ahead).
    int Wanted(float* front) const;
    autoplay::ButtonTap buttonTap_;
    bool tapping_ = false;  // a tap on the track for a tube
    // A person reads each new obstacle once: a look before the first tap for it, and now and then a
    // miscount (one tube too few or too many); the taps for it then follow at a finger's pace.
    int wantSeen_ = -1;
    float frontSeen_ = 0;
    float lookLeft_ = 0;
    int slip_ = 0;
    float gapLeft_ = 0;
    Vec2 tapAt_{0, 0};
    int taps_ = 0;
    int stackTaps_ = 0;
    int reads_ = 0;
    mutable std::vector<TrackObstacle*> obstacles_;
};

}  // namespace isle::tuberun
