#pragma once
// The pause button on the display and the pause screen it opens: RESUME, SKY VIEW (a free overview
// of the level: drag or keys to move, wheel or pinch to zoom, BACK to the pause screen) and MENU.
// Game time stands still while the screen is up; the P key opens it in play and closes what is open
// (Escape stays the window's way out).

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace isle {
class Button;
class CanvasGroup;
class GUIManager;
class SkyCamera;
}  // namespace isle

namespace isle::screens {

class PauseMenu : public Component {
public:
    Ref<GameObject> pauseButton;  // on the display
    Ref<GameObject> skyPanel;     // over the overview: its hint and BACK
    Ref<SkyCamera> sky;
    Ref<CanvasGroup> hud;         // the display, hidden under the overview

    void Pause();
    void Resume();
    // From the pause screen to the overview, which opens over the player (or what the game camera
    // looks at) and draws over the game's cameras.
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
    float hudAlpha_ = 1;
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
PauseScreen AddPauseScreen(GameObject& screens, GameObject& hud, GUIManager& gui, Vec2 anchor, Vec2 position,
                           float buttonSize = 64);

}  // namespace isle::screens
