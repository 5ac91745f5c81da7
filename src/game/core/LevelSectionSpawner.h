#pragma once
// Lays out the current level from pooled sections at every level start, counts the enemies of each
// section down as they fall, and declares the level completed when the player's section is
// cleared with the player's own hand in it.
// It also tints every level after the first with a colour set.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/GameEvent.h"
#include "framework/SceneSingleton.h"
#include "game/core/LevelData.h"
#include "game/core/SearchPoolTag.h"

namespace isle {

class RagdollScript;
class SetColor;
class ThrowController;

class LevelSectionSpawner : public SceneSingleton<LevelSectionSpawner>,
                            public EventListener<GameEvent>,
                            public EventListener<LevelEvent> {
public:
    static constexpr GameEventId SectionStart = events::SectionStart;
    static constexpr GameEventId SectionCompleted = events::SectionCompleted;
    static constexpr GameEventId SectionCreated = events::SectionCreated;
    static constexpr GameEventId SectionPrepare = events::SectionPrepare;

    // --- designer fields ---
    int testingLevel = 0;
    float minSpaceIsland = 16;
    std::vector<Ref<Transform>> PatrollPoints;
    SearchPoolTag poolSearchSetting = SearchPoolTag::Tag;
    std::vector<Ref<GameObject>> AllEnviroments;  // every level's environment, hidden at each rebuild
    std::vector<LevelData> levelsData;
    std::vector<isle::SectionColors> SectionColors;

    // --- state read by the rest of the game ---
    LevelData CurrentLevelData;
    std::vector<Ref<GameObject>> listSections;
    std::map<int, int> EnemiesPerSecion;
    int CurSectionNum = 0;
    bool playerWasDead = false;
    isle::SectionColors CurrentSectionColor;
    std::vector<Ref<SetColor>> setColorCurEnv;

    void Start() override;
    // Runs inside the bus's delivery: rebuilds the level.
    void OnEvent(const LevelEvent& e) override;
    // Runs inside the bus's delivery: counts fallen enemies down.
    void OnEvent(const GameEvent& e) override;

    void CreateNewSection(bool _showSection);
    void DisableAll();
    Routine WaitForAndDone(float _timeToWait);

    // Whether the last strike at `enemy` came from the player's hand: its striker was the player, a
    // weapon the player threw, or a bomb set off (perhaps by another bomb) by one of those.
    static bool StruckByThePlayer(const RagdollScript& enemy);
    // The index of the section `o` stands in (itself or an ancestor placed by this build), or -1.
    int SectionOf(const GameObject* o) const;

    // Whether the player felled at least one enemy of `section` in this build.
    bool PlayerFelledIn(int section) const;

    int enemiesDown() const { return enemyDown; }
    int enemiesInLevel() const { return enemyInLevel; }

private:
    void PlaceSection(int k, std::string_view key, bool byName, bool show);
    void ActivateLevelObjects();
    void ChooseColorSet();
    void ColorLevel();
    void UpdateLevelBar();
    void ResetThrowersBars();

    int lastLevelNum = 0;
    int enemyDown = 0;
    int enemyInLevel = 0;
    Ref<GameObject> newSection;
    std::vector<std::pair<Ref<GameObject>, int>> placed_;  // this build's section copies and their indices
    std::vector<ThrowController*> throwers_;  // reused at each build
    uint64_t felledByPlayer_ = 0;  // a bit a section (the first 64) in which the player felled an enemy
    std::vector<Ref<GameObject>> allSec;
    int curLevelIndex_ = -1;  // the table entry CurrentLevelData was copied from
    bool completionStarted_ = false;
    RoutineId completion_ = 0;  // the pending win of this build, if its last enemy fell
    bool reportedNoColorSets_ = false;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
    EventSubscription<LevelEvent> levels_{this};  // listens while enabled
};

}  // namespace isle
