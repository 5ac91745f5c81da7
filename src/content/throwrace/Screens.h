#pragma once
// The screens of the race and the heads-up display: start screen with its button, level card, won
// screen with the level's coins and a continue button, death screen with a retry button, and the
// display with the level pair, the "Level" and "Player1" bars, the coin count, the fever gauge and
// the leader's crown.

#include <string>
#include <vector>

#include "content/screens/WideWindowHud.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/GameEvent.h"

namespace isle {
class CrownCntrl;
class Button;
class GUIManager;
class ProgressBarWidget;
class RadialProgressBar;
class RectTransform;
class TextLabel;
}  // namespace isle
namespace isle::screens {
class PauseMenu;
}

namespace isle::throwrace {

using screens::WideWindowHud;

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

// The death screen says why the level was lost: the third miss on a boss level, or a rival at the
// castle first. The first of the two in a level decides; the next level starts undecided.
class LossReason : public Component, public EventListener<GameEvent> {
public:
    Ref<TextLabel> title;
    Ref<TextLabel> reason;

    // Runs inside the bus's delivery; only writes the two labels.
    void OnEvent(const GameEvent& e) override;

private:
    void Say(const char* titleText, const char* reasonText);
    bool decided_ = false;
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
    GameObject* screensCanvas = nullptr;
    RaceBar playerBar;
    RaceBar opponentBars[3];
    Button* startButton = nullptr;
    Button* levelButton = nullptr;
    Button* continueButton = nullptr;
    Button* retryButton = nullptr;
    Button* againButton = nullptr;
    RadialProgressBar* feverGauge = nullptr;
    TextLabel* wonCoins = nullptr;  // the won screen's count of the level's coins
    screens::PauseMenu* pause = nullptr;
};

// The coin as every screen draws it (the race's display and won screen, the menu): round, the
// coin's rim with its lighter face, as the coins over the islands look.
GameObject* CoinIcon(GameObject& parent, Vec2 anchor, Vec2 at, float size);

// Makes the canvases and fills the screens manager's fields on `gui`.
Screens BuildScreens(GUIManager& gui);

}  // namespace isle::throwrace
