#pragma once
// How the game's own players tap the screens' buttons, as a person would: only a button fully
// shown and on top, looked at for a moment first, the finger down on its centre and up there the
// next frame. Every mode's player taps through this; what it does between taps is its own.

#include "engine/Math.h"
#include "engine/Object.h"

namespace isle {
class Button;
class InputState;
class World;
}  // namespace isle

namespace isle::autoplay {

// A button a person playing on would tap: fully shown, not under a fading or locked panel, on top
// where it is, and not one that leaves play (menu, pause).
bool Tappable(Button* b, World& w);
// The first such button in the world's order, or none.
Button* FirstTappable(World& w);

// One finger's taps on buttons. Each frame the owner calls Lift first, then Look with the button
// it would tap now (or LookAway when there is none).
class ButtonTap {
public:
    // Lifts the finger put down last frame; true when it did, and the frame is spent.
    bool Lift(InputState& input);
    // One more frame on `button` (a new one is looked at afresh); once it has been looked at for
    // `delay` seconds the finger goes down on its centre, and true is returned.
    bool Look(Button& button, float delay, float dt, InputState& input);
    // Nothing to tap this frame: the next button is looked at afresh.
    void LookAway() { seen_ = Ref<Button>(); }

private:
    Ref<Button> seen_;
    float waited_ = 0;
    Vec2 at_{0, 0};
    bool down_ = false;
};

}  // namespace isle::autoplay
