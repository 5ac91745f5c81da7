#pragma once
// What every mode's screens are made of: canvases, panels, labels, buttons and bars, and the
// screens of the level flow laid out the same way in every mode (start screen, level card, won and
// death screens), so a mode writes only what is its own. Layout units are those of a 540 × 1170
// portrait screen, scaled to the real one; on a desktop's wide window the panels are laid out in a
// shorter column (see WideWindowHud), so they read at the phone's letter sizes there too.

#include <optional>
#include <string>
#include <vector>

#include "engine/Rect.h"

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace isle {
class Button;
class Canvas;
class GUIManager;
class Image;
class ProgressBarWidget;
class RadialProgressBar;
class TextLabel;
}  // namespace isle

namespace isle::screens {

inline constexpr Vec2 kReference{540, 1170};

// Colours every mode's screens share.
namespace colors {
inline constexpr Color Play = Color::FromBytes(255, 140, 26);
inline constexpr Color Continue = Color::FromBytes(64, 200, 90);
inline constexpr Color Retry = Color::FromBytes(230, 70, 60);
inline constexpr Color BarBack = Color::FromBytes(0, 0, 0, 120);
inline constexpr Color Gold = Color::FromBytes(255, 205, 40);
inline constexpr Color StartTint{0.05f, 0.15f, 0.3f, 0.45f};
inline constexpr Color CardTint{0.05f, 0.15f, 0.3f, 0.35f};
inline constexpr Color WonTint{0.1f, 0.3f, 0.1f, 0.55f};
inline constexpr Color DeathTint{0.3f, 0.05f, 0.05f, 0.55f};
inline constexpr Color PauseTint{0.02f, 0.05f, 0.12f, 0.6f};
inline constexpr Color Menu = Color::FromBytes(60, 90, 150);
}  // namespace colors

// Shows a bar's fill fraction on an image: the framework's bars keep the number, the image shows it.
class BarFill : public Component {
public:
    Ref<ProgressBarWidget> bar;
    Ref<RadialProgressBar> radial;
    Ref<Image> fill;
    void LateUpdate() override;
};

// Lays its active children out top to bottom, `step` apart, in their sibling order (which a
// ranking sets).
class StackChildren : public Component {
public:
    float step = 44;
    void LateUpdate() override;
};

// --- pieces ---
GameObject* Element(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size);
// A screen-wide canvas laid out for kReference; a higher order draws (and is tapped) on top.
GameObject* CanvasObject(std::string name, int order);
Image* Fill(GameObject& go, Color color, bool catchesTaps = false);
TextLabel* Label(GameObject& parent, std::string name, std::string text, Vec2 anchor, Vec2 position, Vec2 size,
                 float fontSize, Color color = Color::White());
// A full-screen panel faded by its canvas group, hidden until the screens manager shows it.
GameObject* Panel(GameObject& canvas, std::string name, Color tint, bool shown);
// A button with its caption, clicking when tapped; `size` in layout units.
Button* MakeButton(GameObject& parent, std::string name, std::string text, Color color, Vec2 anchor, Vec2 position,
                   Vec2 size, float fontSize);
// The panels' wide button, centred `y` units from the middle.
Button* BigButton(GameObject& panel, std::string name, std::string text, Color color, float y);
// A horizontal bar anchored at the top centre, with the numbers written into it when asked.
ProgressBarWidget* Bar(GameObject& parent, std::string name, std::string playerID, Color color, Vec2 at, Vec2 size,
                       bool withNumbers);
// A bar's fill image over its dark back, for bars laid out by their owner.
Image* BarImage(GameObject& back, Color color, Vec2 size);

// --- the screens of the level flow ---

// The heads-up display's canvas, hidden until play starts; fills the screens manager's fields.
GameObject* HudCanvas(GUIManager& gui);
// The canvas of the full-screen panels, over the display; a wide window takes its wide layout.
GameObject* ScreensCanvas();

// On a wide window the column is 800 units high and the display's top band (a score board and its
// clock, a level strip) shows through every panel but the start screen, down to 230 units over the
// middle: the panels' titles stand under it there.
inline constexpr float kWideTitleY = 150;
// What stands over a panel's middle on a phone, under its title, moves down as far on a wide
// window, so it keeps its place under the title.
inline constexpr float kWideDrop = 70;

// A line of text on a panel, centred `y` units from the middle; on a wide window `wideY`, or as far
// under the title as on a phone.
struct Line {
    std::string name;
    std::string text;
    float y = 0;
    float fontSize = 24;
    float height = 50;
    float width = 520;
    std::optional<float> wideY;
};

struct StartLook {
    std::string title;
    float titleY = 300;
    float titleSize = 84;
    Color titleColor = colors::Gold;
    std::vector<Line> lines;  // how to play, under the title
    float buttonY = -120;
    float passedY = -290;     // the number of levels passed, its caption under it
    // On a wide window (the button and the levels passed stay where they are unless said).
    float wideTitleY = kWideTitleY;
    std::optional<float> wideButtonY;
    std::optional<float> widePassedY;
};

// A panel of the level flow: its title and its one button.
struct FlowScreen {
    GameObject* panel = nullptr;
    TextLabel* title = nullptr;
    Button* button = nullptr;
};

// The start screen; its PLAY button hides it, shows the display and starts play.
FlowScreen AddStartScreen(GameObject& canvas, GUIManager& gui, const StartLook& look);
// The card before the next level or a retry; its GO button starts play.
FlowScreen AddLevelCard(GameObject& canvas, GUIManager& gui, std::string title, float buttonY = -120);
// The won screen; CONTINUE hides it and goes to the next level. Nothing in the game hides the won
// and death screens; their buttons do, before the level card.
FlowScreen AddWonScreen(GameObject& canvas, GUIManager& gui, std::string title, float titleSize,
                        std::string subtitle = {});
// The death screen; RETRY hides it and plays the level again.
FlowScreen AddDeathScreen(GameObject& canvas, GUIManager& gui, std::string title, float titleSize,
                          std::string subtitle = {});

inline constexpr const char* kMenuButton = "MenuButton";
inline constexpr const char* kPauseButton = "PauseButton";
// The menu and pause buttons take the player out of play: a player of the level leaves them alone.
bool LeavesPlay(const Button& button);

// Keeps a small button of a screen clear of what that screen shows: the panel's own titles, lines
// and buttons and the display showing through it. It takes the first free spot of the top left
// corner, lower down the left edge, the top right, then the bottom corners (where it covers least
// when none is free), and looks again when the screen changes shape.
class ClearSpot : public Component {
public:
    float margin = 8;  // layout units kept free around the button

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Place();
    void Collect(GameObject* go, float alpha, GameObject* panel);

    int looks_ = 0;  // frames left to look again: what a screen shows settles in its first frame
    int width_ = 0, height_ = 0;
    std::vector<Canvas*> canvases_;
    std::vector<Rect> taken_;
};

// The way back to the menu: a small button in a corner of the panel, clear of what the screen
// shows on a phone and on a desktop, that asks for the menu scene by name.
Button* AddMenuButton(GameObject& panel);

}  // namespace isle::screens
