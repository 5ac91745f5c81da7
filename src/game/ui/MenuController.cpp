/*
 * Drives the menu panels, the in-level display, the boss panel, the combo labels and the fever
 * row. Panels go through Show and Hide, which start a fade routine; what must follow a fade is
 * passed as its finish callback, and so one panel hands over to the next. Whether a panel's object
 * is active is the state that guards such as IsOn test. Combo labels come from a pool: ShowCombo
 * takes one and sets its end time, and Update hides it. UpdateFever lights marks and raises the
 * notice at the third, and DisableFever clears them for another round.
 */
#include "game/ui/MenuController.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Console.h"
#include "engine/EffectsRandom.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/ui/PanelFade.h"
#include "tween/Tween.h"

namespace isle {

std::string LevelLine(int levelNum) { return "LEVEL " + std::to_string(levelNum); }

// ---------------------------------------------------------------- fades

Routine MenuController::FadeIn(float time, Ref<GameObject> go, Ref<CanvasGroup> canvasGrp,
                          std::function<void()> onFinishEvent, float delay) {
    return PanelFadeIn(time, std::move(go), std::move(canvasGrp), std::move(onFinishEvent), delay);
}

Routine MenuController::FadeOut(float time, Ref<GameObject> go, Ref<CanvasGroup> canvasGrp,
                           std::function<void()> onFinishEvent, float delay) {
    return PanelFadeOut(time, std::move(go), std::move(canvasGrp), std::move(onFinishEvent), delay);
}

// Returns once the routine is started, not when the fade is done, so work that depends on the
// finished fade belongs in `then`.
void MenuController::Show(float time, const Ref<GameObject>& go, const Ref<CanvasGroup>& grp,
                          std::function<void()> then, float delay) {
    StartRoutine(FadeIn(time, go, grp, std::move(then), delay));
}

void MenuController::Hide(float time, const Ref<GameObject>& go, const Ref<CanvasGroup>& grp,
                          std::function<void()> then, float delay) {
    StartRoutine(FadeOut(time, go, grp, std::move(then), delay));
}

// ---------------------------------------------------------------- menus

void MenuController::ShowStartMenu() { Show(1.3f, startMenu, startCanvasGrp); }

void MenuController::HideStartMenu() {
    // HUDMenuShow refuses while startMenu is active, so it is called from the end of the fade and
    // not beside it.
    if (IsOn(startMenu)) Hide(0.3f, startMenu, startCanvasGrp, [this] { HUDMenuShow(); });
}

void MenuController::SetTotalScoreStart(int val) {
    if (totalScore) totalScore->SetText("TOTAL\n " + std::to_string(val));
}

void MenuController::SetStartLevel(int val) {
    if (curLevel) curLevel->SetText("LEVEL " + std::to_string(val));
}

void MenuController::ShowCharacterMenu() { Show(0.5f, CharacterPanel, CharacterCanvasGrp); }

// With the start menu already off nothing happens at all: the character panel opens only from the
// end of that fade.
void MenuController::ShowCharacterHideStart() {
    if (IsOn(startMenu)) Hide(0.3f, startMenu, startCanvasGrp, [this] { ShowCharacterMenu(); });
}

void MenuController::HideCharacterShowStart() {
    Hide(0.3f, CharacterPanel, CharacterCanvasGrp, [this] { ShowStartMenu(); });
}

void MenuController::ShowSettingsMenu() { Show(0.5f, SettingsPanel, SettingsCanvasGrp); }

void MenuController::HideSettingsMenu() {
    // The settings open over the start menu, which stays: fading it in again from nothing would
    // blink the whole menu out and back. It comes back only if something took it away meanwhile.
    Hide(0.3f, SettingsPanel, SettingsCanvasGrp, [this] {
        if (!IsOn(startMenu)) ShowStartMenu();
    });
}

void MenuController::HideReward() { Hide(0.3f, RewardPanel, RewardPanelCanvasGrp); }

void MenuController::ShowLoadingScr() {
    // A screen that is already on is left alone, so repeated calls do not start its fade again.
    if (LoadingCanvas && !LoadingCanvas->activeSelf()) Show(0.2f, LoadingCanvas, LoadingCanvGrp);
}

void MenuController::HideLoadingScr() {
    if (IsOn(LoadingCanvas)) Hide(0.5f, LoadingCanvas, LoadingCanvGrp);
}

void MenuController::SetGotToNextLevel(bool gotonext) {
    if (Debug::DebugWanted()) Debug::LogDebug(std::string("PRessed next Level: ") + (gotonext ? "True" : "False"));
    goToNextLevel = gotonext;
    if (gotonext) ShowLoadingScr();
}

// ---------------------------------------------------------------- heads-up display

void MenuController::HUDMenuShow() {
    // Both objects must be set and the start menu off; callers can therefore ask for the display
    // after any fade without checking what is open.
    if (hudMenu && startMenu && !startMenu->activeSelf()) Show(0.5f, hudMenu, hudMenuCanvasGrp);
}

void MenuController::HUDMenuHide(float _time, bool showStartMenu) {
    // Without a display there is no fade to finish, so showStartMenu has no effect either.
    if (!hudMenu) return;
    Hide(_time, hudMenu, hudMenuCanvasGrp, [this, showStartMenu] {
        if (showStartMenu) ShowStartMenu();
    });
}

// Level 7 fills the two name labels with "Level 7" and the ends of the progress bar with "7" and
// "8".
void MenuController::HUDSetLevel(int levelNum) {
    const std::string name = "Level " + std::to_string(levelNum);
    if (hudLevel) hudLevel->SetText(name);
    if (floorLevelTxt) floorLevelTxt->SetText(name);
    if (hudFromLevel) hudFromLevel->SetText(std::to_string(levelNum));
    if (hudToLevel) hudToLevel->SetText(std::to_string(levelNum + 1));
}

void MenuController::HUDSetLevelProgressMax(float val) {
    if (!hudLevelProgress) return;
    hudLevelProgress->SetMaxValue(val);
    hudLevelProgress->SetValue(0);
}

void MenuController::HUDUpdateLevelProgress(float val, bool setDirect) {
    if (!hudLevelProgress) return;
    // setDirect chooses between a new value and a step: with the bar at 3, a val of 2 sets 2 when
    // direct and 5 otherwise.
    hudLevelProgress->SetValue(setDirect ? val : hudLevelProgress->value() + val);
}

void MenuController::UpdateHudScore(int score) {
    if (!hudScore) return;
    hudScore->SetText(std::to_string(score));
    Transform* t = hudScore->transform();
    Tweens::PunchScale(t, {0.3f, 0.3f, 0.3f}, 0.1f, 10, 1).OnComplete([t] { t->SetLocalScale({1, 1, 1}); });
}

void MenuController::ShowLevelPassMenu(int levelNum, bool autoHide) {
    HUDMenuHide(0.2f, false);
    if (levelPassedInfo) levelPassedInfo->SetText(LevelLine(levelNum));
    std::function<void()> then;
    // The callback stays empty without autoHide, and the menu then waits for a call to hide it.
    // With it, the end of the fade in starts a hide with time 1 and delay 1, which in turn brings
    // the display back.
    if (autoHide) then = [this] { HideLevelPassMenu(1, 1); };
    Show(0.2f, levelPassedMenu, levelPassedCanvasGrp, std::move(then));
}

void MenuController::HideLevelPassMenu(float time, float delay) {
    if (IsOn(levelPassedMenu)) Hide(time, levelPassedMenu, levelPassedCanvasGrp, [this] { HUDMenuShow(); }, delay);
}

void MenuController::HideLevelPass() { HideLevelPassMenu(0.5f, 0.5f); }

// ---------------------------------------------------------------- boss panel

void MenuController::BossCanvasShow(bool show) {
    if (show) {
        // The display leaves only after the boss panel has faded in; on the way back it likewise
        // waits until the panel has faded out.
        Show(0.2f, BossCanvas, BossCanvasGrp, [this] { HUDMenuHide(0.5f, false); });
        if (BossProgressBar)
            Tweens::PunchScale(BossProgressBar->transform(), {0.5f, 0.5f, 0.5f}, 0.5f, 6, 0.8f).SetDelay(0.2f);
    } else {
        Hide(0.3f, BossCanvas, BossCanvasGrp, [this] { HUDMenuShow(); });
    }
}

void MenuController::BossInitLives(int lives) {
    if (!BossProgressBar) return;
    // The maximum and the value both start at lives, so the bar is full and BossDecreaseCurLive
    // counts down from there.
    BossProgressBar->SetMaxValue(static_cast<float>(lives));
    BossProgressBar->SetValue(static_cast<float>(lives));
}

void MenuController::BossDecreaseCurLive(int value) {
    Ref<Image> fill = BossFillimg;
    Ref<Slider> bar = BossProgressBar;
    // The references are copied into the callback and tested when it runs, so an image or bar that
    // is gone by then is skipped.
    Tweens::DelayedCall(0, [fill, bar, value] {
        if (fill) Tweens::PunchScale(fill->transform(), {0.2f, 0.2f, 0.2f}, 0.5f, 10, 0.5f);
        if (bar) bar->SetValue(bar->value() - static_cast<float>(value));
    });
}

void MenuController::BossSetName(const std::string& _BossName) {
    if (BossNameTxt) BossNameTxt->SetText(_BossName);
}

// ---------------------------------------------------------------- combo and fever

MenuController::ComboLabel* MenuController::FreeComboLabel() {
    std::erase_if(comboLabels_, [](const ComboLabel& c) { return !c.object; });  // gone with their panel
    for (auto& c : comboLabels_)
        if (!c.object->activeSelf() && c.object->transform()->Parent() == ComboBoxPanel->transform()) return &c;
    return &MakeComboLabel();
}

MenuController::ComboLabel& MenuController::MakeComboLabel() {
    if (comboLabels_.empty()) comboLabels_.reserve(kComboLabelsMade * 2);
    GameObject* made = prebafComboTxt->Instantiate(ComboBoxPanel->transform());
    // Place, rotation and text are recorded before any showing changes them; ShowCombo restores
    // the rotation, the depth and, for an empty text, the wording from here.
    ComboLabel c{Ref<GameObject>(made), made->transform()->LocalPosition(), made->transform()->LocalRotation(), {}, 0};
    if (auto* label = made->GetComponent<TextLabel>()) c.text = label->text;
    comboLabels_.push_back(std::move(c));
    return comboLabels_.back();
}

// A few labels wait, hidden, from the start: a burst of hits in play makes none.
void MenuController::Start() {
    if (!prebafComboTxt || !ComboBoxPanel) return;
    for (int i = 0; i < kComboLabelsMade; ++i) MakeComboLabel().object->SetActive(false);
}

// Labels are kept and shown again rather than made for each combo: a burst of hits makes no objects.
void MenuController::ShowCombo(const std::string& _text, int /*scoreEarned*/) {
    if (!prebafComboTxt || !ComboBoxPanel) {
        Debug::LogError("Please set the prebafComboTxt and ComboBoxPanel parameters");
        return;
    }
    // A label is cosmetic: it draws from its own sequence, never from the game's.
    RandomSource& random = EffectsRandom::Labels();
    const int x = random.Range(-comboSpreadX, comboSpreadX);
    const int y = random.Range(-comboSpreadY, comboSpreadY);
    // One label at a time: the newer combo takes the older one's place instead of piling on it.
    for (auto& c : comboLabels_)
        if (c.object && c.object->activeSelf()) c.object->SetActive(false);
    ComboLabel& slot = *FreeComboLabel();
    GameObject* combo = slot.object.Get();
    Transform* t = combo->transform();
    // A shake left from the last showing would go on turning the label, so it is stopped before
    // the rotation is reset.
    Tweens::Kill(t);
    t->SetLocalRotation(slot.rotation);
    t->SetLocalPosition({static_cast<float>(x), static_cast<float>(y), slot.position.z});
    combo->SetActive(true);  // its animator starts again from the first state
    if (auto* label = combo->GetComponent<TextLabel>()) {
        label->color = random.ColorHSV(0, 1, 1, 1, 0.5f, 1);
        label->text = _text.empty() ? slot.text : _text;  // into the room the label already has
        if (random.Range(0, 2) == 1) Tweens::ShakeRotation(label->transform(), 0.5f, 90, 10, 90, true);
    }
    // The label lasts as long as its animator's clip, or 0.5 without a usable one: shown at 12
    // with a clip of 0.75, it is due to hide at 12.75.
    float life = 0.5f;
    if (auto* animator = combo->GetComponent<Animator>()) {
        const float clip = animator->GetCurrentClipLength();
        if (clip > 0) life = clip;
    }
    slot.hideAt = Time::GameTime() + life;
}

void MenuController::Update() {
    const double now = Time::GameTime();
    // The small allowance lets a frame that falls short of hideAt only by rounding count as having
    // reached it.
    for (auto& c : comboLabels_)
        if (c.object && c.object->activeSelf() && now + 1e-6 >= c.hideAt) c.object->SetActive(false);
}

namespace {
// Kept in the world rather than in the controller, so listeners can be added through the static
// OnFeverReached without a MenuController at hand.
struct FeverNotice : WorldSystem {
    using WorldSystem::WorldSystem;
    ActionList listeners;
};
}  // namespace

ActionList& MenuController::OnFeverReached() {
    if (World* w = World::Current()) return w->GetSystem<FeverNotice>().listeners;
    // Outside any scene nothing is raised: what is added here is dropped at the next ask.
    static ActionList none;
    none.RemoveAllListeners();
    return none;
}

// Lights at most one mark a call, the first dark one in list order; empty entries are passed over
// and not counted.
void MenuController::UpdateFever() {
    for (auto& mark : feverProgress) {
        if (mark && !mark->activeSelf()) {
            mark->SetActive(true);
            ++numOfActive;
            break;
        }
    }
    if (numOfActive == 3) {
        // Moving the count on to 4 keeps the notice from being raised again by later calls, and
        // doing so before Invoke covers a listener that calls UpdateFever itself.
        numOfActive = 4;
        world().GetSystem<FeverNotice>().listeners.Invoke();
    }
}

// Marks lit during the wait are cleared with the rest. The count must return to 0 along with them:
// left at 4, it would never come to 3 again and the notice would stay silent.
Routine MenuController::DisableFever(float time) {
    co_await Wait(time);
    for (auto& mark : feverProgress)
        if (mark) mark->SetActive(false);
    numOfActive = 0;
}

}  // namespace isle
