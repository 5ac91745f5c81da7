#include "content/throwrace/Screens.h"

#include <string>

#include "content/LevelSounds.h"
#include "content/crowdrun/CrowdRules.h"
#include "content/throwrace/Palette.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "tween/Tween.h"
#include "framework/ProgressBarWidget.h"
#include "framework/RadialProgressBar.h"
#include "game/core/MyGameManager.h"
#include "game/ui/CrownCntrl.h"
#include "game/ui/FadeOutScreenButton.h"
#include "game/ui/FadeOutScreenLevel.h"
#include "game/ui/GUIManager.h"

namespace isle::throwrace {

void BarFill::LateUpdate() {
    if (!fill) return;
    if (bar) fill->SetFillAmount(bar->BarProgress);
    else if (radial) fill->SetFillAmount(radial->BarProgress);
}

void FinishScreen::OnEvent(const GameEvent& e) {
    if (!e.Is(events::SectionCompleted) || e.EventValue || !panel) return;
    Ref<GameObject> p = panel;
    float time = fadeTime;
    Tweens::DelayedCall(delay, [p, time] {
        if (!p) return;
        p->SetActive(true);
        if (auto* g = p->GetComponent<CanvasGroup>()) Tweens::Fade(g, 1, time);
    });
}

void FinishScreen::Hide() {
    if (!panel) return;
    auto* g = panel->GetComponent<CanvasGroup>();
    if (!g) {
        panel->SetActive(false);
        return;
    }
    Ref<GameObject> p = panel;
    Tweens::Fade(g, 0, fadeTime).OnComplete([p] {
        if (p) p->SetActive(false);
    });
}

namespace parts {

GameObject* Element(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* go = World::Require().CreateObject(std::move(name), parent.transform());
    go->AddComponent<RectTransform>([&](RectTransform& r) {
        r.anchorMin = anchor;
        r.anchorMax = anchor;
        r.anchoredPosition = position;
        r.sizeDelta = size;
    });
    return go;
}

GameObject* Canvas_(std::string name, int order) {
    GameObject* go = World::Require().CreateObject(std::move(name));
    go->AddComponent<Canvas>([&](Canvas& c) {
        c.sortingOrder = order;
        c.referenceResolution = kReference;
    });
    go->AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
    return go;
}

Image* Fill(GameObject& go, Color color, bool catchesTaps) {
    return go.AddComponent<Image>([&](Image& i) {
        i.color = color;
        i.raycastTarget = catchesTaps;
    });
}

TextLabel* Label(GameObject& parent, std::string name, std::string text, Vec2 anchor, Vec2 position, Vec2 size,
                 float fontSize, Color color) {
    GameObject* go = Element(parent, std::move(name), anchor, position, size);
    return go->AddComponent<TextLabel>([&](TextLabel& t) {
        t.text = std::move(text);
        t.fontSize = fontSize;
        t.color = color;
        t.bold = true;
        t.outlineColor = Color(0, 0, 0, 0.6f);
        t.outlineWidth = 2;
    });
}

GameObject* Panel(GameObject& canvas, std::string name, Color tint, bool shown) {
    GameObject* go = World::Require().CreateObject(std::move(name), canvas.transform());
    go->AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
    Fill(*go, tint, true);
    go->AddComponent<CanvasGroup>([&](CanvasGroup& g) { g.alpha = shown ? 1.f : 0.f; });
    if (!shown) go->SetActive(false);
    return go;
}

Button* BigButton(GameObject& panel, std::string name, std::string text, Color color, float y) {
    GameObject* go = Element(panel, std::move(name), {0.5f, 0.5f}, {0, y}, {320, 110});
    Fill(*go, color, true);
    Label(*go, "Text", std::move(text), {0.5f, 0.5f}, {0, 0}, {320, 110}, 46);
    auto* button = go->AddComponent<Button>();
    ClickOnTap(*button);
    return button;
}

ProgressBarWidget* Bar(GameObject& parent, std::string name, std::string playerID, Color color, Vec2 at, Vec2 size,
                       bool withNumbers) {
    GameObject* back = Element(parent, name, {0.5f, 1.f}, at, size);
    Fill(*back, ui::BarBack);
    GameObject* fillGo = Element(*back, "Fill", {0, 0.5f}, {size.x * 0.5f, 0}, size);
    Image* fill = Fill(*fillGo, color);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    if (withNumbers) Label(*back, "Numbers", "", {0.5f, 0.5f}, {0, 0}, size, size.y * 0.8f);
    auto* bar = back->AddComponent<ProgressBarWidget>([&](ProgressBarWidget& b) { b.PlayerID = std::move(playerID); });
    back->AddComponent<BarFill>([&](BarFill& f) {
        f.bar = Ref<ProgressBarWidget>(bar);
        f.fill = Ref<Image>(fill);
    });
    return bar;
}

}  // namespace parts

using namespace parts;

namespace {
// A bar of the ranked list. The screens manager writes "done / of" into the first label under a bar
// it knows by name; the opponents' bars carry only their names, so theirs stay names.
RaceBar MakeRaceBar(GameObject& list, std::string playerID, std::string caption, Color color, bool withNumbers) {
    RaceBar out;
    out.bar = Bar(list, "Bar" + playerID, playerID, color, {0, 0}, {280, 24}, withNumbers);
    GameObject* back = out.bar->gameObject();
    if (withNumbers) {
        auto* numbers = back->transform()->Find("Numbers")->GetComponent<RectTransform>();
        numbers->anchorMin = numbers->anchorMax = {1, 0.5f};
        numbers->anchoredPosition = {-40, 0};
        numbers->sizeDelta = {80, 24};
    }
    out.name = Label(*back, "Name", std::move(caption), {0, 0.5f}, {75, 0}, {140, 24}, 19);
    out.name->alignment = TextAlignment::Left;
    GameObject* holder = Element(*back, "CrownHolder", {0, 0.5f}, {-22, 0}, {30, 30});
    GameObject* crown = Element(*holder, "Crown", {0.5f, 0.5f}, {0, 0}, {30, 26});
    Fill(*crown, Palette::Get().gold->color);
    out.crown = holder->AddComponent<CrownCntrl>([&](CrownCntrl& c) {
        c.Crown = Ref<GameObject>(crown);
        c.PlName = playerID;
    });
    return out;
}
}  // namespace

Screens BuildScreens(GUIManager& gui) {
    Screens s;

    // --- heads-up display ---
    GameObject* hud = Canvas_("HUD", 0);
    s.hudCanvas = hud;
    gui.HUDMainCanvas = Ref<Canvas>(hud->GetComponent<Canvas>());
    gui.HUDCVGrp = Ref<CanvasGroup>(hud->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; }));

    gui.LevelTxtFrom = Ref<TextLabel>(Label(*hud, "LevelFrom", "1", {0.5f, 1}, {-180, -60}, {60, 60}, 36));
    Fill(*gui.LevelTxtFrom->gameObject(), ui::LevelBar);
    gui.LevelTxtTo = Ref<TextLabel>(Label(*hud, "LevelTo", "2", {0.5f, 1}, {180, -60}, {60, 60}, 36));
    Fill(*gui.LevelTxtTo->gameObject(), Color(1, 1, 1, 0.35f));
    ProgressBarWidget* levelBar = Bar(*hud, "LevelBar", "Level", ui::LevelBar, {0, -60}, {280, 26}, true);
    gui.LevelText = Ref<TextLabel>(Label(*hud, "LevelText", "1", {0.5f, 1}, {0, -100}, {200, 36}, 28));
    // Every competitor's bar, its sections done of the level's, listed by the ranking with the
    // leader on top and the crown beside the leader's bar.
    GameObject* raceBars = Element(*hud, "RaceBars", {0.5f, 1}, {0, -136}, {280, 0});
    raceBars->AddComponent<crowdrun::StackChildren>([](crowdrun::StackChildren& st) { st.step = 30; });
    s.playerBar = MakeRaceBar(*raceBars, "Player1", "YOU", ui::PlayerBar, true);
    gui.HealthBars = {Ref<ProgressBarWidget>(levelBar), Ref<ProgressBarWidget>(s.playerBar.bar)};
    for (int i = 0; i < 3; ++i) {
        s.opponentBars[i] = MakeRaceBar(*raceBars, kOpponentNames[i], "", Palette::Get().opponentCloth[i]->color, false);
        gui.HealthBars.push_back(Ref<ProgressBarWidget>(s.opponentBars[i].bar));
    }

    GameObject* coinIcon = Element(*hud, "CoinIcon", {0, 1}, {40, -200}, {36, 36});
    Fill(*coinIcon, Palette::Get().gold->color);
    gui.coinsValue = Ref<TextLabel>(Label(*hud, "Coins", "0", {0, 1}, {110, -200}, {90, 40}, 32));
    gui.coinsValue->alignment = TextAlignment::Left;

    // The fever gauge: a ring that fills with every fever step.
    GameObject* feverBack = Element(*hud, "FeverGauge", {1, 1}, {-60, -215}, {80, 80});
    Fill(*feverBack, ui::BarBack);
    GameObject* feverFill = Element(*feverBack, "Fill", {0.5f, 0.5f}, {0, 0}, {80, 80});
    Image* ring = Fill(*feverFill, ui::Fever);
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = Image::RadialTop;
    ring->fillAmount = 0;
    Label(*feverBack, "Caption", "FEVER", {0.5f, 0}, {0, -14}, {100, 24}, 18);
    s.feverGauge = feverBack->AddComponent<RadialProgressBar>([](RadialProgressBar& r) { r.PlayerID = "Player1"; });
    feverBack->AddComponent<BarFill>([&](BarFill& f) {
        f.radial = Ref<RadialProgressBar>(s.feverGauge);
        f.fill = Ref<Image>(ring);
    });

    // --- full-screen panels, over the display ---
    GameObject* screens = Canvas_("Screens", 10);

    GameObject* start = Panel(*screens, "StartScreen", Color(0.05f, 0.15f, 0.3f, 0.45f), true);
    Label(*start, "Title", "ISLE RUSH", {0.5f, 0.5f}, {0, 300}, {500, 120}, 84, Palette::Get().gold->color);
    Label(*start, "Hint", "Press, drag to aim, release to throw", {0.5f, 0.5f}, {0, 200}, {500, 60}, 26);
    Label(*start, "PassedCaption", "levels passed", {0.5f, 0.5f}, {0, -330}, {300, 40}, 24);
    gui.LevelTxt = Ref<TextLabel>(Label(*start, "LevelTxt", "0", {0.5f, 0.5f}, {0, -290}, {200, 50}, 40));
    s.startButton = BigButton(*start, "PlayButton", "PLAY", ui::StartButton, -120);
    auto* fadeStart = s.startButton->gameObject()->AddComponent<FadeOutScreenButton>();
    s.startButton->onClick.AddListener([ref = Ref<FadeOutScreenButton>(fadeStart)] {
        if (ref) ref->ButtonAction(false);
    });
    gui.CanvasStartScreen = Ref<GameObject>(start);

    GameObject* card = Panel(*screens, "LevelCard", Color(0.05f, 0.15f, 0.3f, 0.35f), false);
    Label(*card, "Title", "READY?", {0.5f, 0.5f}, {0, 220}, {500, 100}, 70, Palette::Get().gold->color);
    s.levelButton = BigButton(*card, "GoButton", "GO", ui::StartButton, -120);
    auto* fadeLevel = s.levelButton->gameObject()->AddComponent<FadeOutScreenLevel>();
    s.levelButton->onClick.AddListener([ref = Ref<FadeOutScreenLevel>(fadeLevel)] {
        if (ref) ref->ButtonAction(false);
    });
    gui.CanvasLevelScreen = Ref<GameObject>(card);

    // Nothing in the game hides the won and death screens; their buttons do, before the level card.
    GameObject* won = Panel(*screens, "WonScreen", Color(0.1f, 0.3f, 0.1f, 0.55f), false);
    Label(*won, "Title", "LEVEL CLEARED!", {0.5f, 0.5f}, {0, 220}, {520, 100}, 62, Palette::Get().gold->color);
    s.continueButton = BigButton(*won, "ContinueButton", "CONTINUE", ui::ContinueButton, -120);
    s.continueButton->onClick.AddListener([] {
        if (GUIManager* g = GUIManager::Instance()) g->SetWonScreen(false);
        if (MyGameManager* m = MyGameManager::Instance()) m->GoToNextLevel();
    });
    gui.CanvasWonScreen = Ref<GameObject>(won);

    GameObject* death = Panel(*screens, "DeathScreen", Color(0.3f, 0.05f, 0.05f, 0.55f), false);
    Label(*death, "Title", "BEATEN TO IT!", {0.5f, 0.5f}, {0, 220}, {520, 100}, 62);
    s.retryButton = BigButton(*death, "RetryButton", "RETRY", ui::RetryButton, -120);
    s.retryButton->onClick.AddListener([] {
        if (GUIManager* g = GUIManager::Instance()) g->SetDeathScreen(false, 0);
        if (MyGameManager* m = MyGameManager::Instance()) m->RestartLevel();
    });
    gui.DeathScreen = Ref<GameObject>(death);

    GameObject* finish = Panel(*screens, "FinishScreen", Color(0.2f, 0.15f, 0.35f, 0.55f), false);
    Label(*finish, "Title", "FIRST TO THE CASTLE!", {0.5f, 0.5f}, {0, 250}, {520, 90}, 50, Palette::Get().gold->color);
    Label(*finish, "Hint", "Knock the enemies down to clear the level", {0.5f, 0.5f}, {0, 170}, {500, 60}, 24);
    s.againButton = BigButton(*finish, "AgainButton", "AGAIN", ui::StartButton, -120);
    // On the canvas, not the hidden panel, so it hears the level end.
    auto* finishScreen = screens->AddComponent<FinishScreen>([&](FinishScreen& f) { f.panel = Ref<GameObject>(finish); });
    s.againButton->onClick.AddListener([ref = Ref<FinishScreen>(finishScreen)] {
        if (ref) ref->Hide();
        if (MyGameManager* m = MyGameManager::Instance()) m->RestartLevel();
    });

    return s;
}

}  // namespace isle::throwrace
