#include "game/core/MyGameManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Camera.h"
#include "engine/Console.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/core/ObjectPooler.h"
#include "game/ui/GUIManager.h"

namespace isle {

int MyGameManager::CurLevelNum = 0;

void ReleaseUnusedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void MyGameManager::Awake() {
    if (DeletePlayerPrefs) {
        Debug::Log("DELETE PLAYERPREFS");
        Settings::DeleteKey(levelKey);
    }
    CurLevelNum = Settings::GetInt(levelKey, 0);
    // A number past the mode's last level (a hand-edited file) plays as every level won; the file
    // keeps it, as a save never lowers the level reached.
    if (levelCount > 0 && CurLevelNum > levelCount) {
        Debug::LogWarning("The level reached under \"" + levelKey + "\" (" + std::to_string(CurLevelNum) +
                          ") is past the mode's " + std::to_string(levelCount) + " levels; it is read as " +
                          std::to_string(levelCount));
        CurLevelNum = levelCount;
    }
    Settings::MakeRoomFor(levelKey);  // stored at the level's end: nothing made then
    if (Settings::GetInt(ReloadLevel_PPK, 0) == 0 && SetCustomResolution) StartRoutine(CustomResolution());
    Settings::SetInt(ReloadLevel_PPK, 0);
}

void MyGameManager::Start() {
    if (LoadLevelFeedBack) LoadLevelFeedBack->Initialization(gameObject());
    if (LevelWonFeedBack) LevelWonFeedBack->Initialization(gameObject());
    if (SystemInfo::graphicsMemorySize() < DeviceMinMem) QualitySettings::SetShadowDistance(0);
    // Game time moves 1/60 s a frame whatever the real frame time, as the rules are tuned for it.
    Time::SetCaptureFramerate(60);
    QualitySettings::SetVSyncCount(1);
    QualitySettings::SetMaxQueuedFrames(1);
    Application::SetTargetFrameRate(TargetFrameRate);
    Debug::LogDebug("START METHOD --> END");
}

void MyGameManager::OnEvent(const GameEvent& e) {
    GUIManager* gui = GUIManager::Instance();
    if (e.Is(GAMEOVERSTR) && e.HasValue("Player")) {
        Debug::LogDebug("GAME OVER");
        if (auto* spawner = LevelSectionSpawner::Instance()) spawner->playerWasDead = true;
        playerDead = true;
        if (gui) gui->SetDeathScreen(true, 1.0f);
    } else if (e.Is(events::LASTHOLE)) {
        if (isChecking) return;
        isChecking = true;
        StartRoutine(LevelCheck(0.2f, e.HasValue("Player")));
    } else if (e.Is(BOSSFIGHT)) {
        Debug::LogDebug("BOSSFIGHT!!!!");
    } else if (e.Is(LevelSectionSpawner::SectionStart)) {
        ScoreEnemy = 0;
        pressed = playerDead = isChecking = false;
        if (gui) gui->SetEnemyScore("0");
        ScorePlayer = 0;
        if (gui) gui->SetPlayerScore("0");
        ShowLevelName();
        GameEvent::Trigger(events::BossScore);
    } else if (e.Is(events::ThreePointUser)) {
        ScorePlayer += 3;
        ScoreUpdate();
    } else if (e.Is(events::PointUser)) {
        ScorePlayer += 1;
        ScoreUpdate();
    } else if (e.Is(events::PointEnemy)) {
        // The opponents' point: a bomb in the player's own zone (the vehicle mode).
        ScoreEnemy += 1;
        if (gui) gui->SetEnemyScore(std::to_string(ScoreEnemy));
    } else if (e.Is(LevelSectionSpawner::SectionCompleted) && e.HasValue("Player")) {
        // A lost level stays lost: the last enemy falling afterwards to a weapon still in the air
        // does not win it and move the player on.
        if (playerDead) return;
        // A won level is decided: an opponent who finishes its run afterwards must not lose it.
        isChecking = true;
        ReleaseUnusedMemory();
        StartRoutine(LevelPassed());
    } else if (e.Is(LevelSectionSpawner::SectionPrepare)) {
        // The card names the level about to be played, the one just won is behind.
        ShowLevelName();
        if (gui) gui->SetLevelScreen(true, 0.5f);
    }
}

void MyGameManager::ShowLevelName() const {
    if (GUIManager* gui = GUIManager::Instance())
        gui->SetLevelName(std::to_string(LevelShown()), std::to_string(NextLevelShown()));
}

int MyGameManager::LevelShown() const {
    int index = std::max(CurLevelNum, 0);
    if (levelCount > 0) index = std::min(index, levelCount - 1);
    return index + 1;
}

int MyGameManager::NextLevelShown() const {
    return levelCount > 0 ? std::min(LevelShown() + 1, levelCount) : LevelShown() + 1;
}

int MyGameManager::LevelsPassed() const {
    const int reached = std::max(CurLevelNum, 0);
    if (levelCount <= 0) return reached;
    if (reached >= levelCount) return levelCount;
    // The level number is brought back to the last level once every level is won; the store still
    // says they all were.
    if (reached == levelCount - 1 && Settings::GetInt(levelKey, 0) >= levelCount) return levelCount;
    return reached;
}

void MyGameManager::ScoreUpdate() {
    GUIManager* gui = GUIManager::Instance();
    if (!gui) return;
    gui->SetPlayerScore(std::to_string(ScorePlayer));
    int toSolve = 0;
    if (auto* spawner = LevelSectionSpawner::Instance()) toSolve = spawner->CurrentLevelData.PointsToSolve;
    // A score past the points to solve (a bomb's three at the end) shows the bar full, not the
    // last figure below the mark.
    if (!ScoreBarID.empty())
        gui->UpdateHealthBar(static_cast<float>(std::min(ScorePlayer, toSolve)), 0.f, static_cast<float>(toSolve),
                             ScoreBarID);
}

void MyGameManager::Rebuild(GameEventId finalEvent, bool withValue) {
    GameEvent::Trigger(events::RESETCAM);
    if (LoadLevelFeedBack) LoadLevelFeedBack->PlayFeedbacks();
    if (ObjectPooler* pool = ObjectPooler::SharedInstance.Get()) pool->DisableAll();
    LevelEvent::Trigger(LevelEventTypes::LevelStart);
    if (withValue) GameEvent::Trigger(finalEvent, "RESTART");
    else GameEvent::Trigger(finalEvent);
}

void MyGameManager::RestartLevel() {
    if (pressed) return;
    pressed = true;
    Rebuild(LevelSectionSpawner::SectionPrepare, true);
}

void MyGameManager::GoToNextLevel() { RestartLevel(); }

void MyGameManager::GoToNextLevel_Start() {
    if (pressed) return;
    pressed = true;
    Rebuild(LevelSectionSpawner::SectionStart, false);
}

void MyGameManager::StartNextLevel() {
    if (!pressed) GameEvent::Trigger(LevelSectionSpawner::SectionStart);
}

void MyGameManager::CheckIfLevelSolved() { StartRoutine(LevelCheck(1.f, false)); }

bool MyGameManager::EnemiesInCurSection() const {
    auto* spawner = LevelSectionSpawner::Instance();
    if (!spawner) return false;
    auto it = spawner->EnemiesPerSecion.find(spawner->CurSectionNum);
    return it != spawner->EnemiesPerSecion.end() && it->second > 0;
}

Routine MyGameManager::LevelCheck(float delay, bool isPlayer) {
    co_await Wait(delay);
    if (!isPlayer) {
        GameEvent::Trigger(GAMEOVERSTR, "Player");
    } else if (!playerDead) {
        if (finishWinsLevel) GameEvent::Trigger(LevelSectionSpawner::SectionCompleted, "Player");
        else GameEvent::Trigger(LevelSectionSpawner::SectionCompleted);
    }
}

Routine MyGameManager::LevelPassed() {
    // The last level played again after its win leaves the level reached at every level won.
    CurLevelNum = levelCount > 0 ? std::min(std::max(CurLevelNum, 0) + 1, levelCount) : std::max(CurLevelNum, 0) + 1;
    Settings::SetInt(levelKey, CurLevelNum);
    Settings::Save();
    co_await Wait(0.2f);
    if (LevelWonFeedBack) LevelWonFeedBack->PlayFeedbacks();
    if (auto* spawner = LevelSectionSpawner::Instance()) spawner->playerWasDead = false;
    if (GUIManager* gui = GUIManager::Instance()) gui->SetWonScreen(true, 2.0f);
}

Routine MyGameManager::CustomResolution() {
    currentAspectRatio = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    skipOthers = false;
    co_await NextFrame();
    if (scaleDownFactor > 0) {
        width = static_cast<int>(std::ceil(static_cast<float>(Screen::Width()) / scaleDownFactor));
        height = static_cast<int>(std::ceil(static_cast<float>(Screen::Height()) / scaleDownFactor));
    }
    Screen::SetResolution(width, height, FullScreenMode::FullScreenWindow);
    co_await NextFrame();
    co_await NextFrame();
    const float r = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    // Two decimals, so a rounding of the pixel size alone does not bring bars.
    auto reduce = [](float v) { return static_cast<float>(static_cast<int>(v * 100.f)) / 100.f; };
    Camera* cam = Camera::main();
    if (reduce(currentAspectRatio) == reduce(r)) {
        if (cam) cam->rect = Rect(0, 0, 1, 1);
        skipOthers = true;
        Debug::LogDebug("Skip Others");
    } else if (cam) {
        if (currentAspectRatio > r) {
            float w = r / currentAspectRatio;
            cam->rect = Rect((1 - w) / 2, 0, w, 1);
        } else {
            float h = currentAspectRatio / r;
            cam->rect = Rect(0, (1 - h) / 2, 1, h);
        }
    }
    if (Debug::DebugWanted())
        Debug::LogDebug("New Resolutio: W: " + std::to_string(Screen::Width()) + " H: " + std::to_string(Screen::Height()));
}

}  // namespace isle
