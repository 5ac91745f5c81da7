#pragma once
// The pause button on the display and the pause screen it opens: RESUME, SKY VIEW (a free overview
// of the level: drag or keys to move, wheel or pinch to zoom, BACK to the pause screen) and MENU.
// Game time stands still while the screen is up; the P key opens it in play and closes what is open
// (Escape stays the window's way out).

#include <vector>

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Rect.h"

namespace isle {
class Button;
class CanvasGroup;
class Collider;
class MeshRenderer;
class RectTransform;
class GUIManager;
class SkyCamera;
class World;
}  // namespace isle

namespace isle::screens {

class PauseMenu : public Component {
public:
    Ref<GameObject> pauseButton;  // on the display
    Ref<GameObject> skyPanel;     // over the overview: its hint and BACK
    Ref<SkyCamera> sky;
    Ref<CanvasGroup> hud;         // the display, hidden under the overview
    Ref<RectTransform> hint;      // the overview's hint and BACK, which the level is framed between
    Ref<RectTransform> back;

    void Pause();
    void Resume();
    // From the pause screen to the overview, which opens over the player (or what the game camera
    // looks at) and draws over the game's cameras.
    void ShowSky();
    // From the overview back to the pause screen and the game camera.
    void HideSky();

    // In play, with the pause button up: what the pause button and the P key need.
    bool CanPause() const;
    bool paused() const { return paused_; }
    bool inSky() const { return skyShown_; }

    void Update() override;

private:
    // All of the level; its solid part alone.
    bool LevelBounds(World& world, Bounds& out, Bounds& solid);
    Rect FreeView() const;

    std::vector<Collider*> colliders_;
    std::vector<MeshRenderer*> renderers_;
    bool paused_ = false;
    bool skyShown_ = false;
    float timeScale_ = 1;
    float hudAlpha_ = 1;
    bool fogWas_ = false;
};

// For pictures of the pause screen and the sky view: after a few seconds of play it pauses, keeps
// still a moment, opens the sky view when that is asked too and keeps still again, then plays on,
// so a run pictured there still ends.
class PauseTour : public Component {
public:
    bool pauseAsked = false;
    bool skyAsked = false;
    float playSeconds = 3;  // of play first, the display up
    int holdFrames = 60;

    // A moment's test: asks the world's tour (set going the first time) for the pause screen or the
    // sky view, and says whether it is up.
    static bool Reached(World& world, bool sky);

    void Update() override;

private:
    enum class Stage { Play, Paused, Sky, Done };
    Stage stage_ = Stage::Play;
    float played_ = 0;
    int held_ = 0;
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
