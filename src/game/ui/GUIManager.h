#pragma once
// The heads-up display and screens manager: fades the panels of the level cycle in and out, keeps
// the display's labels and progress bars (addressed by a player identifier) and the coin count.
// Every panel, label and bar is optional; an absent one is skipped.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CanvasGroup.h"
#include "engine/Canvas.h"
#include "engine/TextLabel.h"
#include "framework/GameEvent.h"
#include "framework/ProgressBarWidget.h"
#include "framework/RadialProgressBar.h"
#include "framework/SceneSingleton.h"

namespace isle {

class GUIManager : public SceneSingleton<GUIManager>,
                   public EventListener<GameEvent>,
                   public EventListener<PointsEvent> {
public:
    static constexpr const char* MyCoins_PPK = "MyCoins";
    // The level's enemies-down bar: shown beside the competitors' bars, never ranked with them.
    static constexpr const char* LevelBarID = "Level";

    // --- scene fields ---
    Ref<Canvas> HUDMainCanvas;
    Ref<CanvasGroup> HUDCVGrp;
    std::vector<Ref<ProgressBarWidget>> HealthBars;
    std::vector<Ref<RadialProgressBar>> DashBars;
    std::vector<Ref<AmmoDisplay>> AmmoDisplays;
    Ref<GameObject> PauseScreen;
    Ref<GameObject> DeathScreen;
    Ref<CanvasGroup> Buttons;
    Ref<CanvasGroup> Arrows;
    Ref<CanvasGroup> Joystick;
    Ref<TextLabel> PointsText;
    Ref<TextLabel> LevelText;
    Ref<TextLabel> LevelTxtFrom;
    Ref<TextLabel> LevelTxtTo;
    Ref<TextLabel> LevelCardTxt;  // the level card's "LEVEL n", n the level SetLevelName names
    Ref<TextLabel> coinsValue;
    Ref<GameObject> CanvasStartScreen;
    Ref<GameObject> CanvasWonScreen;
    Ref<GameObject> CanvasLevelScreen;
    Ref<GameObject> CanvasBossFight;
    Ref<TextLabel> LevelTxt;
    Ref<TextLabel> EnemyScore;
    Ref<TextLabel> PlayerScore;
    Ref<TextLabel> LevelScore;
    float fadeOutTime = 0.5f;
    float fadeInTime = 0.5f;

    void Awake() override;
    void Start() override;
    // Runs inside the bus's delivery: coins.
    void OnEvent(const PointsEvent& e) override;
    // Runs inside the bus's delivery: stores the coins when a level ends, won or lost.
    void OnEvent(const GameEvent& e) override;

    virtual void SetHUDActive(bool state);
    virtual void SetAvatarActive(bool state);
    virtual void SetMobileControlsActive(bool state, int movementControl = 0);
    virtual void SetStartScreen(bool state);
    virtual void SetWonScreen(bool state, float delay);
    virtual void SetWonScreen(bool state);
    virtual void SetLevelScreen(bool state, float delay);
    virtual void SetBossScreen(bool state);
    virtual void SetPauseScreen(bool state);
    virtual void SetDeathScreen(bool state, float delay);
    virtual void SetDashBar(bool state, std::string_view playerID);
    virtual void SetAmmoDisplays(bool state, std::string_view playerID);
    virtual void RefreshPoints();
    virtual void UpdateHealthBar(float currentHealth, float minHealth, float maxHealth, std::string_view playerID);
    virtual void UpdateDashBars(float currentValue, float minValue, float maxValue, std::string_view playerID);
    virtual void UpdateAmmoDisplays(bool magazineBased, int totalAmmo, int maxAmmo, int ammoInMagazine,
                                    int magazineSize, std::string_view playerID, bool displayTotal);
    virtual void SetLevelName(std::string_view level, std::string_view levelTo);
    virtual void SetEnemyScore(std::string_view score);
    virtual void SetPlayerScore(std::string_view score);
    virtual void SetLevelScore(std::string_view score);
    virtual std::string GetLevelScore() const;

    Routine FadeIn(float time, Ref<GameObject> go, Ref<CanvasGroup> canvasGrp, std::function<void()> onFinishEvent,
                   float delay);
    Routine FadeOut(float time, Ref<GameObject> go, Ref<CanvasGroup> canvasGrp, std::function<void()> onFinishEvent,
                    float delay);

    int coins() const { return coinsInt; }
    int levelScore() const { return LevelScoreInt; }
    // The label found on the bar of that player at creation, or none.
    TextLabel* ProgressLabel(std::string_view playerID) const;
    // A competitor known by a new name (a bot's drawn name): its bar answers to it, and the bar's
    // label goes on showing the bar's figure.
    void RenameBar(ProgressBarWidget& bar, const std::string& playerID);

private:
    void FadePanel(GameObject* panel, bool state, float delay);
    void FadeCanvas(bool state);
    void StoreCoins();

    int coinsInt = 0;
    int LevelScoreInt = 0;
    bool levelOver_ = false;  // from a level's end to the next start: coins added then are stored at once
    float _initialJoystickAlpha = 1;
    float _initialButtonsAlpha = 1;
    std::map<std::string, Ref<TextLabel>, std::less<>> TxtProgrValues;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
    EventSubscription<PointsEvent> points_{this};  // listens while enabled
};

// "{0} / {1}" in the shortest text that reads back as the same float: 3 / 10, 12.5 / 40.
std::string ProgressText(float current, float max);

}  // namespace isle
