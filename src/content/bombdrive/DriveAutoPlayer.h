#pragma once
// Plays the bomb drive as a person would: it taps the screens' buttons once they have faded in,
// holds a finger on the joystick to drive, steers by dragging the knob, lets go when a bomb thrown
// now would land in a rival's zone, and presses again after a look. Stuck against something, it
// backs off with the arrow keys. A weaker skill drives with its habits (DriverHabits.h): a late
// thumb, a sway, wide lines, mines seen late, a wrong zone now and then, an early or late lift. When a picture of the split screen is asked, on the second level
// it starts it asks for a second player and plays that car too, from the keyboard; on the third it
// goes back to one. Otherwise it leaves the person's choice of players alone.
// The same code runs in a window and headless.

#include <array>
#include <vector>

#include "content/autoplay/Taps.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace isle {
class BombRelease;
class Button;
class Vehicle;
}  // namespace isle

namespace isle::bombdrive {

struct DriverHabits;

class DriveAutoPlayer : public Component {
public:
    float tapDelay = 0.6f;
    // Which level start (counted from 1) is played by two when the split picture is asked; 0 never.
    int twoPlayerLevel = 2;

    void Update() override;

    int taps() const { return taps_; }
    int throws() const { return throws_; }
    // Runs that passed their zone without the finger lifting, and runs that went for another
    // zone than the nearest.
    int forgotten() const { return forgotten_; }
    int wrongZones() const { return wrongZones_; }
    // The knob's last steering, -1 (left) .. 1 (right), as the thumb put it.
    float knob() const { return knob_; }

private:
    enum class Phase { Idle, Tapping, Holding, Resting, Backing };
    Button* ChooseButton();
    void Drive(float dt);
    void SecondPlayer(float dt);
    void SetKey(Key k, bool down);
    // The zone this run goes for, chosen when the run starts.
    bool ZoneFor(const Vehicle& v, Vec3& zone);
    void NextZone();
    // The skill's habits and the hand's own numbers, on the first drive.
    void TakeHabits();
    // A new run's habits: this run's sway, wander, lift error, watch for mines, and lapse.
    void NewRun();
    // The steering the thumb gives now: what the eye sees, less what it has not yet taken in.
    float Thumb(const Vehicle& v, float seen, float dt);
    float Normal();
    // Whether a bomb let go `ahead` seconds from now lands in the zone where it is meant, over the fence.
    bool RightMoment(const Vehicle& v, const BombRelease& release, Vec3 zone, Vec3 meant, float ahead) const;
    // After a throw: where to run out to before coming round again.
    void RunOutFrom(const Vehicle& v, Vec3 zone);

    Phase phase_ = Phase::Idle;
    autoplay::ButtonTap tap_;
    float timer_ = 0;
    float held_ = 0;
    float stuck_ = 0;
    Vec2 pressAt_{0, 0};
    Vec3 scatter_{0, 0, 0};
    Vec3 runOutTo_{0, 0, 0};
    float runOut_ = 0;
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
    std::vector<GameObject*> mines_;
    // The habits of the skill and the hand's own numbers, drawn from the skill's seed.
    const DriverHabits* habits_ = nullptr;
    RandomSource hand_;
    std::array<float, 128> eye_{};  // the car's turn its steering does not explain, a frame a slot
    float lastEyeYaw_ = 0;
    int eyeAt_ = 0;
    int eyeCount_ = 0;
    float clock_ = 0;
    float swayPhase_ = 0;
    float drift_ = 0;
    float liftShift_ = 0;
    bool watchesMines_ = true;
    bool forgets_ = false;
    bool mindsArc_ = true;
    float knob_ = 0;
    float lateBy_ = -1;  // counting down a late lift, -1 while none is due
    float turned_ = 0;  // degrees the car has turned this run
    float lastYaw_ = 0;
    int forgotten_ = 0;
    int wrongZones_ = 0;
};

}  // namespace isle::bombdrive
