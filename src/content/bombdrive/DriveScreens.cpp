#include "content/bombdrive/BombDriveScene.h"
#include "content/bombdrive/DriveScreens.h"

#include <string>

#include "content/PlayerName.h"
#include "content/bombdrive/Look.h"
#include "content/bombdrive/Rules.h"
#include "content/screens/PauseScreen.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/WideWindowHud.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/TextLabel.h"
#include "framework/HoldButton.h"
#include "framework/Joystick.h"
#include "game/core/MyGameManager.h"
#include "game/ui/FadeOutScreenButton.h"
#include "game/ui/FadeOutScreenLevel.h"
#include "game/ui/GUIManager.h"

namespace isle::bombdrive {

using namespace screens;

namespace {

Image* Disc(GameObject& go, Color color) {
    Image* i = Fill(go, color);
    i->outline = Image::Outline::Ellipse;
    return i;
}

Joystick* Stick(GameObject& hud, std::string name) {
    GameObject* area = Element(hud, std::move(name), {0, 0}, {215, 235}, {430, 470});
    // The base rests at the same height over the bottom of its area, whatever the area's height
    // (a half of a split screen is a short one on a wide window).
    GameObject* base = Element(*area, "Base", {0.5f, 0}, {-40, 165}, {190, 190});
    Disc(*base, Color(1, 1, 1, 0.28f));
    GameObject* ring = Element(*base, "Ring", {0.5f, 0.5f}, {0, 0}, {120, 120});
    Disc(*ring, Color(1, 1, 1, 0.12f));
    GameObject* knob = Element(*base, "Knob", {0.5f, 0.5f}, {0, 0}, {86, 86});
    Disc(*knob, Color(1, 1, 1, 0.85f));
    return area->AddComponent<Joystick>([&](Joystick& j) {
        j.background = Ref<RectTransform>(base->GetComponent<RectTransform>());
        j.handle = Ref<RectTransform>(knob->GetComponent<RectTransform>());
        j.handleRange = 0.8f;
        j.deadZone = 0.12f;
    });
}

HoldButton* JumpButton(GameObject& hud, std::string name) {
    GameObject* jump = Element(hud, std::move(name), {1, 0}, {-85, 150}, {124, 124});
    Disc(*jump, Color::FromBytes(255, 140, 26, 220))->raycastTarget = true;
    Label(*jump, "Text", "JUMP", {0.5f, 0.5f}, {0, 0}, {124, 50}, 26);
    return jump->AddComponent<HoldButton>();
}

}  // namespace

DriveScreens BuildDriveScreens(GUIManager& gui) {
    DriveScreens s;

    // --- heads-up display ---
    GameObject* hud = HudCanvas(gui);
    s.hud = hud;
    // A desktop's window reads the board, the clock and the hint at the phone's letter sizes.
    hud->AddComponent<WideWindowHud>([](WideWindowHud& w) { w.phoneReference = kReference; });

    // The laser's mark, where its beam lands in the arena: first, so the board, the clock and the
    // buttons are drawn over it when the beam ends behind them.
    GameObject* reticle = Element(*hud, "LaserReticle", {0, 0}, {-100, -100}, {34, 34});
    s.reticle = Disc(*reticle, Color::White());

    GameObject* board = Element(*hud, "ScoreBoard", {0.5f, 1}, {0, -62}, {330, 76});
    Fill(*board, Color(0, 0, 0, 0.35f));
    s.names[0] = Label(*board, "You", "YOU", {0.5f, 0.5f}, {-120, 0}, {90, 40}, kNameSize, colors::Player);
    ShowPlayerName(*s.names[0], "YOU", kNameSize, kNameSmallest);
    // The second person's name, under the first one's while the screen is split: both score for
    // the same side.
    s.names[1] = Label(*board, "You2", kSecondPlayerName, {0.5f, 0.5f}, {-120, -16}, {90, 30}, 18, colors::Player2);
    s.names[1]->gameObject()->SetActive(false);
    gui.PlayerScore = Ref<TextLabel>(Label(*board, "PlayerScore", "0", {0.5f, 0.5f}, {-50, 0}, {60, 60}, 46));
    Label(*board, "Colon", ":", {0.5f, 0.5f}, {0, 2}, {20, 60}, 40);
    gui.EnemyScore = Ref<TextLabel>(Label(*board, "EnemyScore", "0", {0.5f, 0.5f}, {50, 0}, {60, 60}, 46));
    Label(*board, "Cpu", "CPU", {0.5f, 0.5f}, {120, 0}, {90, 40}, 26, colors::Opponent[0]);

    GameObject* clockBack = Element(*hud, "Clock", {0.5f, 1}, {0, -124}, {200, 14});
    Fill(*clockBack, screens::colors::BarBack);
    GameObject* clockFillGo = Element(*clockBack, "Fill", {0.5f, 0.5f}, {0, 0}, {200, 14});
    s.clockFill = Fill(*clockFillGo, colors::Gold);
    s.clockFill->type = Image::Type::Filled;
    s.clockFill->fillMethod = Image::FillMethod::Horizontal;
    s.clockFill->fillAmount = 0;
    s.clockText = Label(*hud, "ClockText", "01:00", {0.5f, 1}, {0, -152}, {160, 40}, 30);
    gui.LevelTxtFrom = Ref<TextLabel>(Label(*hud, "Level", "1", {0, 1}, {60, -62}, {70, 50}, 30));
    Fill(*gui.LevelTxtFrom->gameObject(), Color(0, 0, 0, 0.35f));
    Label(*hud, "LevelCaption", "LEVEL", {0, 1}, {60, -104}, {90, 30}, 18);

    // The joystick takes the lower left of the screen: a press anywhere there brings it under the finger.
    // A second person's stick waits hidden for a split screen (the level set-up places both).
    s.joystick = Stick(*hud, "JoystickArea");
    s.joystick2 = Stick(*hud, "JoystickArea2");
    s.joystick2->gameObject()->SetActive(false);

    // Each person's JUMP, on the right of that person's own half (the level set-up places both); the
    // second one waits hidden for a split screen.
    s.jumpButtons[0] = JumpButton(*hud, "JumpButton");
    s.jumpButtons[1] = JumpButton(*hud, "JumpButton2");
    s.jumpButtons[1]->gameObject()->SetActive(false);

    GameObject* hint = Element(*hud, "Hint", {0.5f, 0}, {0, 28}, {520, 36});
    TextLabel* hintText = Label(*hint, "Text", "hold to drive - let go to drop the bomb", {0.5f, 0.5f}, {0, 0}, {520, 36}, 20);
    hintText->color = Color(1, 1, 1, 0.8f);

    // --- full-screen panels ---
    GameObject* screens = ScreensCanvas();
    StartLook look;
    look.title = kTitle;
    look.titleY = 320;
    look.titleSize = 80;
    // Holding always drives forward; only the knob's sideways pull turns the car.
    look.lines = {{"Hint", "Hold to drive, slide left or right to turn,", 220, 26, 40, 520, 102},
                  {"Hint2", "let go to throw your bomb into a red zone.", 185, 26, 40, 520, 70},
                  {"Keys", "keys: arrows / WASD, SHIFT bomb, SPACE jump", 140, 20, 36, 520, 38},
                  {"Rule", "most points when the clock runs out wins", 105, 20, 36, 520, 14}};
    // The levels passed over PLAY: below the players' button they would lie on the joystick. A wide
    // window has the joystick far to the side, and the levels passed under the buttons as every
    // mode has them.
    look.passedY = 40;
    look.buttonY = -90;
    look.wideTitleY = 165;
    look.wideButtonY = -75;
    look.widePassedY = -285;
    FlowScreen start = AddStartScreen(*screens, gui, look);
    s.startButton = start.button;
    s.playersButtons[0] = BigButton(*start.panel, "PlayersButton", "1 PLAYER", Color::FromBytes(70, 110, 180), -225);
    WideAt(*s.playersButtons[0]->gameObject(), {0, -195});

    FlowScreen card = AddLevelCard(*screens, gui, "READY?", -60);
    s.levelButton = card.button;
    s.playersButtons[1] = BigButton(*card.panel, "PlayersButton", "1 PLAYER", Color::FromBytes(70, 110, 180), -200);

    s.continueButton = AddWonScreen(*screens, gui, "YOU WIN!", 72, "more bombs landed than the rivals").button;
    s.retryButton = AddDeathScreen(*screens, gui, "OUT-BOMBED!", 66, "the rivals landed as many or more").button;
    // Right of the score board, away from the stick and the jump button.
    AddPauseScreen(*screens, *hud, gui, {1, 1}, {-42, -46});
    return s;
}

void BindPlayersSwitch(const DriveScreens& s, DriveLevelSetup& setup) {
    Ref<DriveLevelSetup> ref(&setup);
    // The set-up keeps the captions right: the number stored is read only as it wakes.
    for (Button* button : s.playersButtons) {
        if (!button) continue;
        if (auto* caption = button->gameObject()->GetComponentInChildren<TextLabel>(true))
            setup.playersCaptions.emplace_back(caption);
        button->onClick.AddListener([ref] {
            if (ref) ref->SetLocalPlayers(ref->localPlayers() >= 2 ? 1 : 2);
        });
    }
}

}  // namespace isle::bombdrive
