#include "content/bombdrive/DriveScreens.h"

#include "content/bombdrive/Look.h"
#include "content/bombdrive/Rules.h"
#include "content/throwrace/Palette.h"
#include "content/throwrace/Screens.h"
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

using namespace throwrace::parts;
namespace ui = throwrace::ui;

namespace {

Image* Disc(GameObject& go, Color color) {
    Image* i = Fill(go, color);
    i->outline = Image::Outline::Ellipse;
    return i;
}

const char* PlayersCaption(int players) { return players >= 2 ? "2 PLAYERS" : "1 PLAYER"; }

}  // namespace

DriveScreens BuildDriveScreens(GUIManager& gui) {
    DriveScreens s;

    // --- heads-up display ---
    GameObject* hud = Canvas_("HUD", 0);
    s.hud = hud;
    gui.HUDMainCanvas = Ref<Canvas>(hud->GetComponent<Canvas>());
    gui.HUDCVGrp = Ref<CanvasGroup>(hud->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; }));

    GameObject* board = Element(*hud, "ScoreBoard", {0.5f, 1}, {0, -62}, {330, 76});
    Fill(*board, Color(0, 0, 0, 0.35f));
    Label(*board, "You", "YOU", {0.5f, 0.5f}, {-120, 0}, {90, 40}, 26, colors::Player);
    gui.PlayerScore = Ref<TextLabel>(Label(*board, "PlayerScore", "0", {0.5f, 0.5f}, {-50, 0}, {60, 60}, 46));
    Label(*board, "Colon", ":", {0.5f, 0.5f}, {0, 2}, {20, 60}, 40);
    gui.EnemyScore = Ref<TextLabel>(Label(*board, "EnemyScore", "0", {0.5f, 0.5f}, {50, 0}, {60, 60}, 46));
    Label(*board, "Cpu", "CPU", {0.5f, 0.5f}, {120, 0}, {90, 40}, 26, colors::Opponent[0]);

    GameObject* clockBack = Element(*hud, "Clock", {0.5f, 1}, {0, -124}, {200, 14});
    Fill(*clockBack, ui::BarBack);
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
    GameObject* area = Element(*hud, "JoystickArea", {0, 0}, {215, 235}, {430, 470});
    GameObject* base = Element(*area, "Base", {0.5f, 0.5f}, {-40, -70}, {190, 190});
    Disc(*base, Color(1, 1, 1, 0.28f));
    GameObject* ring = Element(*base, "Ring", {0.5f, 0.5f}, {0, 0}, {120, 120});
    Disc(*ring, Color(1, 1, 1, 0.12f));
    GameObject* knob = Element(*base, "Knob", {0.5f, 0.5f}, {0, 0}, {86, 86});
    Disc(*knob, Color(1, 1, 1, 0.85f));
    s.joystick = area->AddComponent<Joystick>([&](Joystick& j) {
        j.background = Ref<RectTransform>(base->GetComponent<RectTransform>());
        j.handle = Ref<RectTransform>(knob->GetComponent<RectTransform>());
        j.handleRange = 0.8f;
        j.deadZone = 0.12f;
    });

    GameObject* jump = Element(*hud, "JumpButton", {1, 0}, {-85, 150}, {124, 124});
    Disc(*jump, Color::FromBytes(255, 140, 26, 220))->raycastTarget = true;
    Label(*jump, "Text", "JUMP", {0.5f, 0.5f}, {0, 0}, {124, 50}, 26);
    s.jumpButton = jump->AddComponent<HoldButton>();

    GameObject* hint = Element(*hud, "Hint", {0.5f, 0}, {0, 28}, {520, 36});
    TextLabel* hintText = Label(*hint, "Text", "hold to drive - let go to drop the bomb", {0.5f, 0.5f}, {0, 0}, {520, 36}, 20);
    hintText->color = Color(1, 1, 1, 0.8f);

    GameObject* reticle = Element(*hud, "LaserReticle", {0, 0}, {-100, -100}, {34, 34});
    s.reticle = Disc(*reticle, Color::White());

    // --- full-screen panels ---
    GameObject* screens = Canvas_("Screens", 10);

    GameObject* start = Panel(*screens, "StartScreen", Color(0.05f, 0.15f, 0.3f, 0.45f), true);
    Label(*start, "Title", "BOMB DRIVE", {0.5f, 0.5f}, {0, 320}, {520, 120}, 80, colors::Gold);
    Label(*start, "Hint", "Hold the joystick to drive and steer,", {0.5f, 0.5f}, {0, 220}, {520, 40}, 26);
    Label(*start, "Hint2", "let go to throw your bomb into a red zone.", {0.5f, 0.5f}, {0, 185}, {520, 40}, 26);
    Label(*start, "Keys", "keys: arrows / WASD, SHIFT bomb, SPACE jump", {0.5f, 0.5f}, {0, 140}, {520, 36}, 20);
    Label(*start, "Rule", "most points when the clock runs out wins", {0.5f, 0.5f}, {0, 105}, {520, 36}, 20);
    Label(*start, "PassedCaption", "levels passed", {0.5f, 0.5f}, {0, -390}, {300, 40}, 24);
    gui.LevelTxt = Ref<TextLabel>(Label(*start, "LevelTxt", "0", {0.5f, 0.5f}, {0, -350}, {200, 50}, 40));
    s.startButton = BigButton(*start, "PlayButton", "PLAY", ui::StartButton, -60);
    auto* fadeStart = s.startButton->gameObject()->AddComponent<FadeOutScreenButton>();
    s.startButton->onClick.AddListener([ref = Ref<FadeOutScreenButton>(fadeStart)] {
        if (ref) ref->ButtonAction(false);
    });
    s.playersButtons[0] = BigButton(*start, "PlayersButton", "1 PLAYER", Color::FromBytes(70, 110, 180), -200);
    gui.CanvasStartScreen = Ref<GameObject>(start);

    GameObject* card = Panel(*screens, "LevelCard", Color(0.05f, 0.15f, 0.3f, 0.35f), false);
    Label(*card, "Title", "READY?", {0.5f, 0.5f}, {0, 220}, {500, 100}, 70, colors::Gold);
    s.levelButton = BigButton(*card, "GoButton", "GO", ui::StartButton, -60);
    auto* fadeLevel = s.levelButton->gameObject()->AddComponent<FadeOutScreenLevel>();
    s.levelButton->onClick.AddListener([ref = Ref<FadeOutScreenLevel>(fadeLevel)] {
        if (ref) ref->ButtonAction(false);
    });
    s.playersButtons[1] = BigButton(*card, "PlayersButton", "1 PLAYER", Color::FromBytes(70, 110, 180), -200);
    gui.CanvasLevelScreen = Ref<GameObject>(card);

    GameObject* won = Panel(*screens, "WonScreen", Color(0.1f, 0.3f, 0.1f, 0.55f), false);
    Label(*won, "Title", "YOU WIN!", {0.5f, 0.5f}, {0, 220}, {520, 100}, 72, colors::Gold);
    Label(*won, "Sub", "more bombs landed than the rivals", {0.5f, 0.5f}, {0, 150}, {520, 40}, 24);
    s.continueButton = BigButton(*won, "ContinueButton", "CONTINUE", ui::ContinueButton, -120);
    s.continueButton->onClick.AddListener([] {
        if (GUIManager* g = GUIManager::Instance()) g->SetWonScreen(false);
        if (MyGameManager* m = MyGameManager::Instance()) m->GoToNextLevel();
    });
    gui.CanvasWonScreen = Ref<GameObject>(won);

    GameObject* death = Panel(*screens, "DeathScreen", Color(0.3f, 0.05f, 0.05f, 0.55f), false);
    Label(*death, "Title", "OUT-BOMBED!", {0.5f, 0.5f}, {0, 220}, {520, 100}, 66);
    Label(*death, "Sub", "the rivals landed as many or more", {0.5f, 0.5f}, {0, 150}, {520, 40}, 24);
    s.retryButton = BigButton(*death, "RetryButton", "RETRY", ui::RetryButton, -120);
    s.retryButton->onClick.AddListener([] {
        if (GUIManager* g = GUIManager::Instance()) g->SetDeathScreen(false, 0);
        if (MyGameManager* m = MyGameManager::Instance()) m->RestartLevel();
    });
    gui.DeathScreen = Ref<GameObject>(death);
    return s;
}

void BindPlayersSwitch(const DriveScreens& s, DriveLevelSetup& setup) {
    Ref<DriveLevelSetup> ref(&setup);
    TextLabel* captions[2] = {};
    for (int i = 0; i < 2; ++i)
        if (s.playersButtons[i]) captions[i] = s.playersButtons[i]->gameObject()->GetComponentInChildren<TextLabel>(true);
    Ref<TextLabel> a(captions[0]), b(captions[1]);
    auto refresh = [ref, a, b] {
        if (!ref) return;
        const char* text = PlayersCaption(ref->localPlayers());
        if (a) a->SetText(text);
        if (b) b->SetText(text);
    };
    refresh();
    for (Button* button : s.playersButtons)
        if (button)
            button->onClick.AddListener([ref, refresh] {
                if (!ref) return;
                ref->SetLocalPlayers(ref->localPlayers() >= 2 ? 1 : 2);
                refresh();
            });
}

}  // namespace isle::bombdrive
