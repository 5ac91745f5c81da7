#include "game/ui/GUIManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <string>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/GuiSystem.h"
#include "engine/NumberText.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "framework/LevelManager.h"
#include "game/core/MyGameManager.h"
#include "game/ui/PanelFade.h"
#include "tween/Tween.h"

namespace isle {

namespace {
// Keyboard and controller focus moves follow the last screen shown or hidden.
void SetNavigation(bool on) { World::Require().GetSystem<GuiSystem>().sendNavigationEvents = on; }
void SetLabel(const Ref<TextLabel>& label, std::string_view text) {
    if (label) label->text = std::string(text);
}
// The label changes to `text` over `seconds`, digits scrambling where it has not arrived yet. A change
// still running is dropped, so two quick scores do not fight over the label.
void ScrambleTo(const Ref<TextLabel>& label, std::string_view text, float seconds) {
    if (!label) return;
    Tweens::Kill(label.Get());
    Tweens::Text(label.Get(), std::string(text), seconds, false, true);
}
}  // namespace

std::string ProgressText(float current, float max) { return FloatText(current) + " / " + FloatText(max); }

// ---------------------------------------------------------------- lifecycle

void GUIManager::Awake() {
    if (Joystick) _initialJoystickAlpha = Joystick->alpha;
    if (Buttons) _initialButtonsAlpha = Buttons->alpha;
    coinsInt = Settings::GetInt(MyCoins_PPK, 0);
    Settings::MakeRoomFor(MyCoins_PPK);  // stored at the level's end: nothing made then
    // A count grows beyond its box on one line rather than breaking onto two.
    if (coinsValue) coinsValue->wordWrap = false;
    SetLabel(coinsValue, std::to_string(coinsInt));
    for (const Ref<ProgressBarWidget>& bar : HealthBars) {
        if (!bar) continue;
        std::vector<TextLabel*> labels;
        bar->gameObject()->GetComponentsInChildren<TextLabel>(labels, true);
        auto screen = std::find_if(labels.begin(), labels.end(), [](TextLabel* l) { return !l->worldSpace; });
        if (screen == labels.end()) continue;
        if (TxtProgrValues.count(bar->PlayerID)) {
            Debug::LogWarning("Two progress bars with a label are called \"" + bar->PlayerID +
                              "\"; the second one's label is not updated");
            continue;
        }
        TxtProgrValues.emplace(bar->PlayerID, *screen);
    }
}

void GUIManager::Start() {
    if (HUDMainCanvas) HUDCVGrp = HUDMainCanvas->GetComponent<CanvasGroup>();
    // The levels passed, and the level about to be played already behind the start screen.
    if (const MyGameManager* gm = MyGameManager::Instance()) {
        SetLabel(LevelTxt, std::to_string(gm->LevelsPassed()));
        SetLevelName(std::to_string(gm->LevelShown()), std::to_string(gm->NextLevelShown()));
    } else {
        SetLabel(LevelTxt, std::to_string(MyGameManager::CurLevelNum));
        SetLevelName(std::to_string(MyGameManager::CurLevelNum + 1), std::to_string(MyGameManager::CurLevelNum + 2));
    }
    RefreshPoints();
    SetPauseScreen(false);
    SetDeathScreen(false, 0);
    SetWonScreen(false);
}

void GUIManager::OnEvent(const PointsEvent& e) {
    if (e.PointsMethod != PointsMethods::AddCoin) return;
    // Coins count whether or not this scene shows them, so none are lost on the way to the store.
    // A purse near the top of the count (a hand-edited file) stays full rather than wrapping round.
    coinsInt = static_cast<int>(std::clamp<long long>(static_cast<long long>(coinsInt) + e.Points, 0, INT_MAX));
    // A reward paid once the level is over (the won level's coins, a chest) is kept at once: the
    // level's own store may already have run in the same delivery.
    if (levelOver_) StoreCoins();
    if (!coinsValue) return;
    coinsValue->text = std::to_string(coinsInt);
    Transform* t = coinsValue->transform();
    Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.1f, 0, 0).OnComplete([t] { t->SetLocalScale({1, 1, 1}); });
}

void GUIManager::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) {
        levelOver_ = false;
    } else if (e.Is(events::SectionCompleted) || (e.Is(events::GameOver) && e.HasValue("Player"))) {
        // A lost level keeps the coins picked up in it; stored now, they survive the player quitting
        // at the death screen.
        levelOver_ = true;
        StoreCoins();
    }
}

void GUIManager::StoreCoins() {
    Settings::SetInt(MyCoins_PPK, coinsInt);
    Settings::Save();
}

// ---------------------------------------------------------------- fades

Routine GUIManager::FadeIn(float time, Ref<GameObject> go, Ref<CanvasGroup> canvasGrp,
                          std::function<void()> onFinishEvent, float delay) {
    return PanelFadeIn(time, std::move(go), std::move(canvasGrp), std::move(onFinishEvent), delay);
}

Routine GUIManager::FadeOut(float time, Ref<GameObject> go, Ref<CanvasGroup> canvasGrp,
                           std::function<void()> onFinishEvent, float delay) {
    return PanelFadeOut(time, std::move(go), std::move(canvasGrp), std::move(onFinishEvent), delay);
}

void GUIManager::FadePanel(GameObject* panel, bool state, float delay) {
    if (!panel) return;
    CanvasGroup* group = panel->GetComponent<CanvasGroup>();
    if (!group) {
        panel->SetActive(state);  // nothing to fade: at once, the delay does not apply
    } else if (state) {
        StartRoutine(FadeIn(fadeInTime, panel, group, nullptr, delay));
    } else {
        StartRoutine(FadeOut(fadeOutTime, panel, group, nullptr, delay));
    }
    SetNavigation(state);
}

void GUIManager::SetStartScreen(bool state) { FadePanel(CanvasStartScreen.Get(), state, 0); }
void GUIManager::SetLevelScreen(bool state, float delay) { FadePanel(CanvasLevelScreen.Get(), state, delay); }
void GUIManager::SetWonScreen(bool state, float delay) { FadePanel(CanvasWonScreen.Get(), state, delay); }
void GUIManager::SetWonScreen(bool state) { SetWonScreen(state, 0); }
void GUIManager::SetBossScreen(bool state) { FadePanel(CanvasBossFight.Get(), state, 0); }
void GUIManager::SetDeathScreen(bool state, float delay) { FadePanel(DeathScreen.Get(), state, delay); }

void GUIManager::SetPauseScreen(bool state) {
    if (PauseScreen) PauseScreen->SetActive(state);
    SetNavigation(state);
}

// ---------------------------------------------------------------- heads-up display

void GUIManager::FadeCanvas(bool state) {
    if (!HUDMainCanvas) return;
    GameObject* canvas = HUDMainCanvas->gameObject();
    if (!HUDCVGrp) {
        canvas->SetActive(state);
    } else if (state) {
        StartRoutine(FadeIn(fadeInTime, canvas, HUDCVGrp, nullptr, 0));
    } else {
        StartRoutine(FadeOut(fadeOutTime, canvas, HUDCVGrp, nullptr, 0));
    }
}

void GUIManager::SetHUDActive(bool state) {
    if (HUDMainCanvas && !HUDCVGrp) HUDCVGrp = HUDMainCanvas->GetComponent<CanvasGroup>();
    FadeCanvas(state);
    // A label on the display fades with it: switched off at once it would leave its caption
    // fading out without the number.
    auto onDisplay = [this](const TextLabel* l) {
        for (const Transform* t = l->transform(); t; t = t->Parent())
            if (HUDMainCanvas && t == HUDMainCanvas->transform()) return true;
        return false;
    };
    if (PointsText && !onDisplay(PointsText.Get())) PointsText->SetEnabled(state);
    if (LevelText && !onDisplay(LevelText.Get())) LevelText->SetEnabled(state);
}

void GUIManager::SetAvatarActive(bool state) { FadeCanvas(state); }

void GUIManager::SetMobileControlsActive(bool state, int movementControl) {
    auto set = [](CanvasGroup* g, bool on, float alpha) {
        g->alpha = on ? alpha : 0.f;
        g->gameObject()->SetActive(on);
    };
    if (Joystick) set(Joystick.Get(), state && movementControl == 0, _initialJoystickAlpha);
    if (Arrows) set(Arrows.Get(), state && movementControl == 1, _initialJoystickAlpha);
    if (Buttons) set(Buttons.Get(), state, _initialButtonsAlpha);
}

void GUIManager::SetDashBar(bool state, std::string_view playerID) {
    for (const Ref<RadialProgressBar>& bar : DashBars)
        if (bar && bar->PlayerID == playerID) bar->gameObject()->SetActive(state);
}

void GUIManager::SetAmmoDisplays(bool state, std::string_view playerID) {
    for (const Ref<AmmoDisplay>& d : AmmoDisplays)
        if (d && d->PlayerID == playerID) d->gameObject()->SetActive(state);
}

void GUIManager::RefreshPoints() {
    if (!PointsText) return;
    LevelManager* lm = LevelManager::Instance();
    int points = lm ? lm->Points : 0;
    std::string digits = std::to_string(std::abs(static_cast<long long>(points)));
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    PointsText->text = (points < 0 ? "-" : "") + digits;
}

void GUIManager::UpdateHealthBar(float currentHealth, float minHealth, float maxHealth, std::string_view playerID) {
    if (currentHealth > maxHealth) return;
    for (const Ref<ProgressBarWidget>& bar : HealthBars) {
        if (!bar || !bar->gameObject()->activeInHierarchy() || bar->PlayerID != playerID) continue;
        auto label = TxtProgrValues.find(playerID);
        if (label != TxtProgrValues.end() && label->second) label->second->text = ProgressText(currentHealth, maxHealth);
        bar->UpdateBar(currentHealth, minHealth, maxHealth);
    }
}

void GUIManager::UpdateDashBars(float currentValue, float minValue, float maxValue, std::string_view playerID) {
    for (const Ref<RadialProgressBar>& bar : DashBars) {
        if (!bar) break;
        if (bar->PlayerID == playerID) bar->UpdateBar(currentValue, minValue, maxValue);
    }
}

void GUIManager::UpdateAmmoDisplays(bool magazineBased, int totalAmmo, int maxAmmo, int ammoInMagazine,
                                    int magazineSize, std::string_view playerID, bool displayTotal) {
    for (const Ref<AmmoDisplay>& d : AmmoDisplays) {
        if (!d) break;
        if (d->PlayerID == playerID)
            d->UpdateTextDisplay(magazineBased, totalAmmo, maxAmmo, ammoInMagazine, magazineSize, displayTotal);
    }
}

void GUIManager::RenameBar(ProgressBarWidget& bar, const std::string& playerID) {
    if (bar.PlayerID == playerID) return;
    auto figure = TxtProgrValues.extract(bar.PlayerID);
    if (figure && !TxtProgrValues.contains(playerID)) {
        figure.key() = playerID;
        TxtProgrValues.insert(std::move(figure));
    }
    bar.PlayerID = playerID;
}

TextLabel* GUIManager::ProgressLabel(std::string_view playerID) const {
    auto it = TxtProgrValues.find(playerID);
    return it == TxtProgrValues.end() ? nullptr : it->second.Get();
}

void GUIManager::SetLevelName(std::string_view level, std::string_view levelTo) {
    SetLabel(LevelText, level);
    SetLabel(LevelTxtFrom, level);
    SetLabel(LevelTxtTo, levelTo);
    if (LevelCardTxt) LevelCardTxt->text = "LEVEL " + std::string(level);
}

void GUIManager::SetPlayerScore(std::string_view score) {
    ScrambleTo(PlayerScore, score, 0.5f);
}

void GUIManager::SetEnemyScore(std::string_view score) {
    ScrambleTo(EnemyScore, score, 0.5f);
}

void GUIManager::SetLevelScore(std::string_view score) {
    int n = 0;
    auto r = std::from_chars(score.data(), score.data() + score.size(), n);
    if (r.ec != std::errc() || r.ptr != score.data() + score.size() || score.empty()) {
        Debug::LogWarning("SetLevelScore takes a whole number, not \"" + std::string(score) + "\"");
        return;
    }
    if (n > 0) {
        ScrambleTo(LevelScore, score, 0.7f);
    } else if (LevelScore) {
        Tweens::Kill(LevelScore.Get());  // a scramble still running would write over the "0"
        LevelScore->text = "0";
    }
    LevelScoreInt = std::max(n, 0);
}

std::string GUIManager::GetLevelScore() const { return LevelScore ? LevelScore->text : std::string(); }

}  // namespace isle
