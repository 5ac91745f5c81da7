#pragma once
// Plays the bomb drive as a person would: it taps the screens' buttons once they have faded in,
// holds a finger on the joystick to drive, steers by dragging the knob, lets go when a bomb thrown
// now would land in a rival's zone, and presses again after a look. Stuck against something, it
// backs off with the arrow keys. On the second level it starts it asks for a second player and
// plays that car too, from the keyboard, to show the split screen; on the third it goes back to one.
// The same code runs in a window and headless.

#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace isle {
class BombRelease;
class Button;
class Vehicle;
}  // namespace isle

namespace isle::bombdrive {

class DriveAutoPlayer : public Component {
public:
    float tapDelay = 0.6f;
    // Which level start (counted from 1) is played by two; 0 never.
    int twoPlayerLevel = 2;

    void Update() override;

    int taps() const { return taps_; }
    int throws() const { return throws_; }

private:
    enum class Phase { Idle, Tapping, Holding, Resting, Backing };
    Button* ChooseButton();
    void Drive(float dt);
    void SecondPlayer(float dt);
    void SetKey(Key k, bool down);
    // The zone this run goes for, chosen when the run starts.
    bool ZoneFor(const Vehicle& v, Vec3& zone);
    void NextZone();
    // After a throw: where to run out to before coming round again.
    void RunOutFrom(const Vehicle& v, Vec3 zone);

    Phase phase_ = Phase::Idle;
    float waited_ = 0;
    float timer_ = 0;
    float held_ = 0;
    float stuck_ = 0;
    Vec2 pressAt_{0, 0};
    Vec2 tapAt_{0, 0};
    Vec3 scatter_{0, 0, 0};
    Vec3 runOutTo_{0, 0, 0};
    float runOut_ = 0;
    Ref<Button> seen_;
    int levelsStarted_ = 0;
    bool wasPlaying_ = false;
    int taps_ = 0;
    int throws_ = 0;
    int target_ = -1;  // the rival zone of this run, -1 until chosen
    int last_ = -1;    // the one thrown at or backed off from last
    // The second player's keys and rhythm.
    bool p2Holding_ = false;
    float p2Wait_ = 0;
    bool keys_[static_cast<int>(Key::Count)] = {};
    std::vector<Button*> buttons_;  // reused every frame
    std::vector<GameObject*> mines_;
};

}  // namespace isle::bombdrive
