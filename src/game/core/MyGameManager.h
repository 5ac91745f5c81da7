#pragma once
// The game manager: owns the current level number and keeps it across launches, counts the player's
// score, decides from the game events when a level is won or lost, and offers the operations the
// screen buttons call to rebuild and start levels. At creation it applies the device settings.

#include <string>

#include "engine/Object.h"
#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"
#include "framework/SceneSingleton.h"

namespace isle {

class MyGameManager : public SceneSingleton<MyGameManager>, public EventListener<GameEvent> {
public:
    static constexpr GameEventId GAMEOVERSTR = events::GameOver;
    static constexpr GameEventId BOSSFIGHT = events::BOSSFIGHT;
    static constexpr const char* MaxPassedLevel_PPK = "MaxPassedLevel";
    static constexpr const char* ReloadLevel_PPK = "RELOADLEVEL";

    // Zero-based index of the current level, one value for the whole program.
    static int CurLevelNum;

    // --- designer fields ---
    int TargetFrameRate = 9999;
    // The bar the score fills toward the level's points to solve; empty: none.
    std::string ScoreBarID = "Player1";
    int DeviceMinMem = 1024;
    bool SetCustomResolution = false;
    float scaleDownFactor = 0;
    int width = 0;
    int height = 0;
    bool DeletePlayerPrefs = false;
    // The settings key the level reached is kept under: each mode keeps its own, so playing one never
    // moves another's. The race's is "MaxPassedLevel".
    std::string levelKey = MaxPassedLevel_PPK;
    // Whether the player's arrival first at the end wins the level. The race is won by clearing the
    // enemies and keeps its level on a first arrival; a race to a finish line has nothing else to win.
    bool finishWinsLevel = false;
    // How many levels the mode has (its level table's rows): past the last one the last is played
    // again, under its own number. 0: no table of its own, no end.
    int levelCount = 0;
    Ref<FeedbackPlayer> LoadLevelFeedBack;
    Ref<FeedbackPlayer> LevelWonFeedBack;

    void Awake() override;
    void Start() override;
    // Runs inside the bus's delivery; raises further events from the rebuild and start operations.
    void OnEvent(const GameEvent& e) override;

    // --- screen buttons ---
    void RestartLevel();
    void GoToNextLevel();
    void GoToNextLevel_Start();
    void StartNextLevel();
    void CheckIfLevelSolved();

    bool EnemiesInCurSection() const;

    // The level being played as the player counts it, from 1.
    int LevelShown() const;
    // The level that comes after it: the last one is followed by itself.
    int NextLevelShown() const;
    // How many levels the player has passed: every one while the last is played again after its win.
    int LevelsPassed() const;

    int scorePlayer() const { return ScorePlayer; }
    int scoreEnemy() const { return ScoreEnemy; }
    bool isPlayerDead() const { return playerDead; }
    bool isPressed() const { return pressed; }
    bool skipsOthers() const { return skipOthers; }

    Routine LevelCheck(float delay, bool isPlayer);
    Routine LevelPassed();
    Routine CustomResolution();

private:
    void Rebuild(GameEventId finalEvent, bool withValue);
    void ShowLevelName() const;
    void ScoreUpdate();

    int ScorePlayer = 0;
    int ScoreEnemy = 0;
    bool playerDead = false;
    bool isChecking = false;
    bool pressed = false;
    float currentAspectRatio = 0;
    bool skipOthers = false;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

// Hands memory no longer in use back to the system, at a moment when a pause goes unnoticed.
void ReleaseUnusedMemory();

}  // namespace isle
