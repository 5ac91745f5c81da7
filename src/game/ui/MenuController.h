#pragma once
// The menu layer beside the screens manager: start menu, character and settings panels, reward
// panel, loading screen, the in-level display, the level-passed menu, the boss panel, combo labels
// and the fever row. Every panel comes and goes by fading its canvas group; nothing here runs by
// itself: buttons and animation events bound in the scene call the operations.

#include <functional>
#include <string>
#include <vector>

#include "engine/ActionList.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Prefab.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"
#include "framework/SceneSingleton.h"

namespace isle {

class MenuController : public SceneSingleton<MenuController> {
public:
    // Raised once when the third fever mark lights. One a scene, gone with it: a listener of a
    // scene that was left is never called from the next one.
    static ActionList& OnFeverReached();

    // --- scene fields ---
    Ref<GameObject> startMenu;
    Ref<CanvasGroup> startCanvasGrp;
    Ref<TextLabel> totalScore;
    Ref<TextLabel> curLevel;
    Ref<TextLabel> floorLevelTxt;
    Ref<GameObject> levelPassedMenu;
    Ref<CanvasGroup> levelPassedCanvasGrp;
    Ref<TextLabel> levelPassedInfo;
    Ref<GameObject> hudMenu;
    Ref<CanvasGroup> hudMenuCanvasGrp;
    Ref<TextLabel> hudScore;
    Ref<TextLabel> hudLevel, hudFromLevel, hudToLevel;
    Ref<Slider> hudLevelProgress;
    Ref<GameObject> BossCanvas;
    Ref<CanvasGroup> BossCanvasGrp;
    Ref<Slider> BossProgressBar;
    Ref<TextLabel> BossNameTxt;
    Ref<Image> BossFillimg;
    Ref<GameObject> LoadingCanvas;
    Ref<CanvasGroup> LoadingCanvGrp;
    Ref<GameObject> ComboBoxPanel;
    PrefabRef prebafComboTxt;  // a text label, optionally with an animator
    // How far from the combo box's middle a label may start, each way (whole units).
    int comboSpreadX = 120;
    int comboSpreadY = 220;
    std::vector<Ref<GameObject>> feverProgress;
    Ref<GameObject> RewardPanel;
    Ref<CanvasGroup> RewardPanelCanvasGrp;
    Ref<GameObject> CharacterPanel;
    Ref<CanvasGroup> CharacterCanvasGrp;
    Ref<GameObject> SettingsPanel;
    Ref<CanvasGroup> SettingsCanvasGrp;

    // --- menus ---
    void ShowStartMenu();
    void HideStartMenu();
    void SetTotalScoreStart(int val);
    void SetStartLevel(int val);
    void ShowCharacterMenu();
    void ShowCharacterHideStart();
    void HideCharacterShowStart();
    void ShowSettingsMenu();
    void HideSettingsMenu();
    void HideReward();
    void ShowLoadingScr();
    void HideLoadingScr();
    void SetGotToNextLevel(bool gotonext);

    // --- heads-up display and level-passed menu ---
    void HUDMenuShow();
    void HUDMenuHide(float _time, bool showStartMenu);
    void HUDSetLevel(int levelNum);
    void HUDSetLevelProgressMax(float val);
    void HUDUpdateLevelProgress(float val, bool setDirect);
    void UpdateHudScore(int score);
    void ShowLevelPassMenu(int levelNum, bool autoHide);
    void HideLevelPassMenu(float time, float delay);
    void HideLevelPass();

    // --- boss panel ---
    void BossCanvasShow(bool show);
    void BossInitLives(int lives);
    void BossDecreaseCurLive(int value);
    void BossSetName(const std::string& _BossName);

    // --- combo and fever ---
    void ShowCombo(const std::string& _text, int scoreEarned);
    void UpdateFever();
    Routine DisableFever(float time);

    Routine FadeIn(float time, Ref<GameObject> go, Ref<CanvasGroup> canvasGrp, std::function<void()> onFinishEvent,
                   float delay);
    Routine FadeOut(float time, Ref<GameObject> go, Ref<CanvasGroup> canvasGrp, std::function<void()> onFinishEvent,
                    float delay);

    int numOfActive = 0;
    bool goToNextLevel = false;

protected:
    void Start() override;
    void Update() override;

private:
    // A combo label made once and shown again: where the template put it, its own text, and when
    // the showing in progress ends.
    struct ComboLabel {
        Ref<GameObject> object;
        Vec3 position;
        Quat rotation;
        std::string text;
        double hideAt = 0;
    };
    ComboLabel* FreeComboLabel();
    ComboLabel& MakeComboLabel();
    static constexpr int kComboLabelsMade = 4;
    std::vector<ComboLabel> comboLabels_;

    static bool IsOn(const Ref<GameObject>& go) { return go && go->activeSelf(); }
    void Show(float time, const Ref<GameObject>& go, const Ref<CanvasGroup>& grp, std::function<void()> then = {},
              float delay = 0);
    void Hide(float time, const Ref<GameObject>& go, const Ref<CanvasGroup>& grp, std::function<void()> then = {},
              float delay = 0);
};

// "LEVEL {0}" filled with the level: 7 reads "LEVEL 7".
std::string LevelLine(int levelNum);

}  // namespace isle
