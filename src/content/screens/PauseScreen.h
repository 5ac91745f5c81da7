#pragma once
// The pause button on the display and the pause screen it opens: RESUME, SKY VIEW (a free overview
// of the level: drag or keys to move, wheel or pinch to zoom, BACK to the pause screen) and MENU.
// Game time stands still while the screen is up; Escape opens it, and closes what is open.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace isle {
class Button;
class Camera;
class GUIManager;
class SkyCamera;
}  // namespace isle

namespace isle::screens {

class PauseMenu : public Component {
public:
    Ref<GameObject> pauseButton;  // on the display
    Ref<GameObject> skyPanel;     // over the overview: its hint and BACK
    Ref<SkyCamera> sky;

    void Pause();
    void Resume();
    // From the pause screen to the overview, which starts over what the game camera looks at.
    void ShowSky();
    // From the overview back to the pause screen and the game camera.
    void HideSky();

    bool paused() const { return paused_; }
    bool inSky() const { return skyShown_; }

    void Update() override;

private:
    bool paused_ = false;
    bool skyShown_ = false;
    float timeScale_ = 1;
    std::vector<Ref<Camera>> hidden_;  // the game's cameras, off while the overview shows
};

struct PauseScreen {
    GameObject* panel = nullptr;
    Button* pauseButton = nullptr;
    Button* resumeButton = nullptr;
    Button* skyButton = nullptr;
    Button* backButton = nullptr;
    PauseMenu* menu = nullptr;
};

// The pause button goes on the display at `anchor` + `position` (a corner the mode leaves free);
// the pause screen and the overview's panel go on the screens' canvas.
PauseScreen AddPauseScreen(GameObject& screens, GameObject& hud, GUIManager& gui, Vec2 anchor, Vec2 position);

}  // namespace isle::screens
