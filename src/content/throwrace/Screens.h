#pragma once
// The screens of the race and the heads-up display: start screen with its button, level card, won
// screen with a continue button, death screen with a retry button, and the display with the level
// pair, the "Level" and "Player1" bars, the coin count, the fever gauge and the leader's crown.

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/GameEvent.h"

namespace isle {
class CrownCntrl;
class Button;
class GUIManager;
class Image;
class ProgressBarWidget;
class RadialProgressBar;
class TextLabel;
}  // namespace isle

namespace isle::throwrace {

// Shows a bar's fill fraction on an image: the framework's bars keep the number, the image shows it.
class BarFill : public Component {
public:
    Ref<ProgressBarWidget> bar;
    Ref<RadialProgressBar> radial;
    Ref<Image> fill;
    void LateUpdate() override;
};

// The rules stop play without a screen when the player reaches the castle first with enemies still
// standing (the level number stays): this panel offers the same level again.
class FinishScreen : public Component, public EventListener<GameEvent> {
public:
    Ref<GameObject> panel;
    float delay = 1.5f;
    float fadeTime = 0.5f;

    // Runs inside the bus's delivery; only starts the panel's fade.
    void OnEvent(const GameEvent& e) override;
    void Hide();

private:
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

// A competitor's bar in the race's ranked list: its name on it and the leader's crown beside it.
struct RaceBar {
    ProgressBarWidget* bar = nullptr;
    TextLabel* name = nullptr;
    CrownCntrl* crown = nullptr;
};

// The opponents' object names: their bars carry them until their names are drawn.
inline constexpr const char* kOpponentNames[] = {"Opponent1", "Opponent2", "Opponent3"};

struct Screens {
    GameObject* hudCanvas = nullptr;
    RaceBar playerBar;
    RaceBar opponentBars[3];
    Button* startButton = nullptr;
    Button* levelButton = nullptr;
    Button* continueButton = nullptr;
    Button* retryButton = nullptr;
    Button* againButton = nullptr;
    RadialProgressBar* feverGauge = nullptr;
};

// Makes the canvases and fills the screens manager's fields on `gui`.
Screens BuildScreens(GUIManager& gui);

// The pieces the screens are made of, for every mode's screens. Layout units are those of a
// 540 × 1170 portrait screen, scaled to the real one.
namespace parts {
inline constexpr Vec2 kReference{540, 1170};
GameObject* Element(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size);
GameObject* Canvas_(std::string name, int order);
Image* Fill(GameObject& go, Color color, bool catchesTaps = false);
TextLabel* Label(GameObject& parent, std::string name, std::string text, Vec2 anchor, Vec2 position, Vec2 size,
                 float fontSize, Color color = Color::White());
// A full-screen panel faded by its canvas group, hidden until the screens manager shows it.
GameObject* Panel(GameObject& canvas, std::string name, Color tint, bool shown);
Button* BigButton(GameObject& panel, std::string name, std::string text, Color color, float y);
ProgressBarWidget* Bar(GameObject& parent, std::string name, std::string playerID, Color color, Vec2 at, Vec2 size,
                       bool withNumbers);
}  // namespace parts

}  // namespace isle::throwrace
