#pragma once
// The menu's own player for --autoplay: through the pointer, as a person would, it taps the card of
// the mode the run plays next (the front door's plan), then leaves the loading screen to run. When
// a picture of the settings or looks panel is wanted it opens that panel first, waits for the
// picture and comes back. Without any plan (a shell that keeps none) it taps the race's card.

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace isle {
class Button;
class World;
}  // namespace isle

namespace isle::menu {

class MenuAutoPlayer : public Component {
public:
    float tapDelay = 0.6f;     // a look at the screen before each tap
    float panelLook = 1.2f;    // seconds a panel wanted in a picture stays open
    // Frames a screen wanted in a picture is left up, whatever the seconds: a slow machine draws few
    // frames a second, and a picture waits for its screen to stand still over a count of frames.
    int pictureFrames = 24;

    void Update() override;

    // The mode it taps: read from the plan at its first frame.
    const std::string& target() const { return target_; }
    int taps() const { return taps_; }

private:
    // Each panel wanted in a picture is opened, looked at and closed before the card's tap.
    enum class Step { Start, OpenSettings, LookAtSettings, CloseSettings, OpenLooks, LookAtLooks, CloseLooks, Card, Done };
    Button* ButtonFor(Step step) const;
    // Opens, looks at and closes a panel; false when its picture is not wanted or it is done.
    bool Tour(Step open, Step look, Step close, bool wanted, const Ref<GameObject>& panel);
    // Taps `b` once it has been tappable for the look (and `minFrames` frames); true on the frame
    // the finger lifts.
    bool TapWhenReady(Button* b, int minFrames = 0);

    Step step_ = Step::Start;
    std::string target_;
    float waited_ = 0;
    int frames_ = 0;  // frames the thing waited on has been there
    bool menuWanted_ = false;
    bool down_ = false;
    Vec2 at_{0, 0};
    int taps_ = 0;
};

void AddMenuAutoPlayer(World& world);

}  // namespace isle::menu
