#include "content/throwrace/Screens.h"

#include <algorithm>
#include <string>

#include "content/PlayerName.h"
#include "content/screens/PauseScreen.h"
#include "content/screens/ScreenKit.h"
#include "content/throwrace/Palette.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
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
#include "game/ui/ShrinkToFit.h"

namespace isle::throwrace {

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

namespace {
constexpr const char* kBeatenTitle = "BEATEN TO IT!";
constexpr const char* kBeatenReason = "a rival reached the castle first";
}  // namespace

void LossReason::Say(const char* titleText, const char* reasonText) {
    decided_ = true;
    if (title) title->text = titleText;
    if (reason) reason->text = reasonText;
}

void LossReason::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) {
        Say(kBeatenTitle, kBeatenReason);
        decided_ = false;
    } else if (decided_) {
        return;
    } else if (e.Is(events::GameOver) && !e.EventValue) {
        // The boss's third miss; the boss cycle answers it with the player's loss.
        Say("THREE MISSES!", "three throws missed the boss");
    } else if (e.Is(events::LASTHOLE) && !e.HasValue("Player")) {
        Say(kBeatenTitle, kBeatenReason);
    } else if (e.Is(events::SectionCompleted) && e.HasValue("Player")) {
        decided_ = true;  // won: a late opponent or miss says nothing
    }
}

using namespace screens;

namespace {
// A bar of the ranked list. The screens manager writes "done / of" into the first label under a bar
// (the name's comes after it), so every row shows its figure beside the competitor's name.
RaceBar MakeRaceBar(GameObject& list, std::string playerID, std::string caption, Color color) {
    RaceBar out;
    out.bar = Bar(list, "Bar" + playerID, playerID, color, {0, 0}, {280, 24}, true);
    GameObject* back = out.bar->gameObject();
    auto* numbers = back->transform()->Find("Numbers")->GetComponent<RectTransform>();
    numbers->anchorMin = numbers->anchorMax = {1, 0.5f};
    numbers->anchoredPosition = {-40, 0};
    numbers->sizeDelta = {80, 24};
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

GameObject* CoinIcon(GameObject& parent, Vec2 anchor, Vec2 at, float size) {
    GameObject* icon = Element(parent, "CoinIcon", anchor, at, {size, size});
    Fill(*icon, Palette::Get().coin->color)->outline = Image::Outline::Ellipse;
    GameObject* face = Element(*icon, "Face", {0.5f, 0.5f}, {0, 0}, {size * 0.7f, size * 0.7f});
    Fill(*face, Palette::Get().coinFace->color)->outline = Image::Outline::Ellipse;
    return icon;
}

Screens BuildScreens(GUIManager& gui) {
    Screens s;

    // --- heads-up display ---
    GameObject* hud = HudCanvas(gui);
    s.hudCanvas = hud;
    auto* wide = hud->AddComponent<WideWindowHud>([](WideWindowHud& w) { w.phoneReference = kReference; });

    gui.LevelTxtFrom = Ref<TextLabel>(Label(*hud, "LevelFrom", "1", {0.5f, 1}, {-180, -60}, {60, 60}, 36));
    Fill(*gui.LevelTxtFrom->gameObject(), ui::LevelBar);
    gui.LevelTxtTo = Ref<TextLabel>(Label(*hud, "LevelTo", "2", {0.5f, 1}, {180, -60}, {60, 60}, 36));
    Fill(*gui.LevelTxtTo->gameObject(), Color(1, 1, 1, 0.35f));
    ProgressBarWidget* levelBar = Bar(*hud, "LevelBar", "Level", ui::LevelBar, {0, -60}, {280, 26}, true);
    // The level being played, said in words under the strip; the screens manager writes the number.
    TextLabel* levelCaption = Label(*hud, "LevelCaption", "LEVEL", {0.5f, 1}, {-44, -100}, {110, 36}, 28);
    levelCaption->alignment = TextAlignment::Right;
    gui.LevelText = Ref<TextLabel>(Label(*hud, "LevelText", "1", {0.5f, 1}, {52, -100}, {60, 36}, 28));
    gui.LevelText->alignment = TextAlignment::Left;
    // Every competitor's bar, its sections done of the level's, listed by the ranking with the
    // leader on top and the crown beside the leader's bar.
    GameObject* raceBars = Element(*hud, "RaceBars", {0.5f, 1}, {0, -136}, {280, 0});
    raceBars->AddComponent<StackChildren>([](StackChildren& st) { st.step = 30; });
    wide->moves.push_back({Ref<RectTransform>(raceBars->GetComponent<RectTransform>()), {0, -136}, {400, -16}});
    s.playerBar = MakeRaceBar(*raceBars, "Player1", "YOU", ui::PlayerBar);
    ShowPlayerName(*s.playerBar.name, "YOU");
    gui.HealthBars = {Ref<ProgressBarWidget>(levelBar), Ref<ProgressBarWidget>(s.playerBar.bar)};
    for (int i = 0; i < 3; ++i) {
        s.opponentBars[i] = MakeRaceBar(*raceBars, kOpponentNames[i], "", Palette::Get().opponentCloth[i]->color);
        gui.HealthBars.push_back(Ref<ProgressBarWidget>(s.opponentBars[i].bar));
    }

    // Below the ranked list, clear of its names, left of a boss's name (the longest, KING KRAKEN,
    // starts 160 in): a long count is made smaller to stay whole there.
    CoinIcon(*hud, {0, 1}, {40, -290}, 36);
    gui.coinsValue = Ref<TextLabel>(Label(*hud, "Coins", "0", {0, 1}, {110, -290}, {90, 40}, 32));
    gui.coinsValue->alignment = TextAlignment::Left;
    gui.coinsValue->wordWrap = false;
    gui.coinsValue->gameObject()->AddComponent<ShrinkToFit>();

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
    GameObject* screens = ScreensCanvas();
    s.screensCanvas = screens;
    const Color gold = Palette::Get().gold->color;
    StartLook look;
    look.title = kTitle;
    look.titleColor = gold;
    look.lines = {{"Hint", "Press, drag to aim, release to throw", 200, 26, 60, 500}};
    s.startButton = AddStartScreen(*screens, gui, look).button;
    // The card names the level it starts (the screens manager writes it), READY? under it.
    FlowScreen card = AddLevelCard(*screens, gui, "LEVEL 1");
    gui.LevelCardTxt = Ref<TextLabel>(card.title);
    WideAt(*Label(*card.panel, "Ready", "READY?", {0.5f, 0.5f}, {0, 140}, {400, 60}, 44)->gameObject(), {0, 140 - kWideDrop});
    s.levelButton = card.button;
    FlowScreen won = AddWonScreen(*screens, gui, "LEVEL CLEARED!", 62);
    s.continueButton = won.button;
    // The coins the level brought, counted up once the screen is up.
    CoinIcon(*won.panel, {0.5f, 0.5f}, {-70, 40}, 60);
    s.wonCoins = Label(*won.panel, "RewardCoins", "+0", {0.5f, 0.5f}, {40, 40}, {160, 80}, 64, gold);
    s.wonCoins->alignment = TextAlignment::Left;
    FlowScreen death = AddDeathScreen(*screens, gui, kBeatenTitle, 62, kBeatenReason);
    s.retryButton = death.button;
    screens->AddComponent<LossReason>([&](LossReason& r) {
        r.title = Ref<TextLabel>(death.title);
        if (Transform* why = death.panel->transform()->Find("Sub")) r.reason = Ref<TextLabel>(why->GetComponent<TextLabel>());
    });
    // At the left edge between the boss marks (and what they count toward) and the coin count.
    s.pause = AddPauseScreen(*screens, *hud, gui, {0, 1}, {34, -180}, 54).menu;

    GameObject* finish = Panel(*screens, "FinishScreen", Color(0.2f, 0.15f, 0.35f, 0.55f), false);
    TextLabel* finishTitle = Label(*finish, "Title", "FIRST TO THE CASTLE!", {0.5f, 0.5f}, {0, 250}, {520, 90}, 50, gold);
    WideAt(*finishTitle->gameObject(), {0, kWideTitleY});
    TextLabel* finishHint = Label(*finish, "Hint", "Knock the enemies down to clear the level", {0.5f, 0.5f}, {0, 170}, {500, 60}, 24);
    WideAt(*finishHint->gameObject(), {0, kWideTitleY - 80});
    s.againButton = BigButton(*finish, "AgainButton", "AGAIN", colors::Play, -120);
    AddMenuButton(*finish);
    // On the canvas, not the hidden panel, so it hears the level end.
    auto* finishScreen = screens->AddComponent<FinishScreen>([&](FinishScreen& f) { f.panel = Ref<GameObject>(finish); });
    s.againButton->onClick.AddListener([ref = Ref<FinishScreen>(finishScreen)] {
        if (ref) ref->Hide();
        if (MyGameManager* m = MyGameManager::Instance()) m->RestartLevel();
    });

    return s;
}

}  // namespace isle::throwrace
