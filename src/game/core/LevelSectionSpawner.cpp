#include "game/core/LevelSectionSpawner.h"

#include <string>
#include <utility>

#include "engine/Console.h"
#include "engine/Random.h"
#include "game/camera/SetColor.h"
#include "game/core/MyGameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/combat/ThrowController.h"
#include "game/combat/WeaponScript.h"
#include "game/enemies/ExlpodeMe.h"
#include "game/enemies/RagdollScript.h"
#include "game/ui/GUIManager.h"
#include "navigation/NavMesh.h"

namespace isle {

namespace {
// The enemies of a section are its ragdolls, hidden ones included.
int CountEnemies(GameObject* section) {
    std::vector<RagdollScript*> found;
    section->GetComponentsInChildren<RagdollScript>(found, true);
    return static_cast<int>(found.size());
}

}  // namespace

bool LevelSectionSpawner::StruckByThePlayer(const RagdollScript& enemy) {
    Transform* by = enemy.shooter.Get();
    for (int step = 0; by && step < 8; ++step) {
        GameObject* root = by->Root()->gameObject();
        if (const auto* thrower = root->GetComponent<ThrowController>()) return thrower->IsPlayer();
        if (const auto* weapon = by->gameObject()->GetComponentInParent<WeaponScript>())
            return weapon->throwCtrl && weapon->throwCtrl->IsPlayer();
        if (const auto* bomb = by->gameObject()->GetComponentInParent<ExlpodeMe>()) {
            by = bomb->setOffBy.Get();
        } else if (const auto* other = by->gameObject()->GetComponentInParent<RagdollScript>(); other && other != &enemy) {
            by = other->shooter.Get();
        } else {
            return false;
        }
    }
    return false;
}

namespace {
int LastLevelNum() { return MyGameManager::CurLevelNum <= 0 ? 0 : MyGameManager::CurLevelNum - 1; }

std::string WithoutClone(std::string name) {
    static constexpr std::string_view kClone = "(Clone)";
    for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at))
        name.erase(at, kClone.size());
    return name;
}
}  // namespace

void LevelSectionSpawner::Start() { lastLevelNum = LastLevelNum(); }

void LevelSectionSpawner::OnEvent(const LevelEvent& e) {
    if (e.EventType != LevelEventTypes::LevelStart) return;
    CurSectionNum = 0;
    enemyDown = 0;
    ChooseColorSet();
    lastLevelNum = LastLevelNum();
    CreateNewSection(true);
    UpdateLevelBar();
    ResetThrowersBars();
}

void LevelSectionSpawner::ResetThrowersBars() {
    GUIManager* gui = GUIManager::Instance();
    if (!gui) return;
    // Every thrower starts the new build at the first island: its bar says so from the level card
    // on, not only once play starts.
    throwers_.clear();
    world().FindObjectsOfType<ThrowController>(throwers_);
    for (ThrowController* t : throwers_) gui->UpdateHealthBar(0.f, 0.f, t->ProgressBarMax(), t->ProgressBarID());
}

void LevelSectionSpawner::OnEvent(const GameEvent& e) {
    if (!e.Is(events::RAGDOLLDOWN) || !e.HasValue("Enemy")) return;
    // An enemy counts down the section it stands in, whoever felled it, so the player finds on an
    // island only the enemies still standing there. The opponents share the islands: the player's
    // section is won when none of its enemies stands and the player felled at least one of them, so
    // the opponents' throws alone win nothing for the player. A fall that names no character counts
    // for the player's section as the player's.
    int section = CurSectionNum;
    bool players = true;
    if (const RagdollScript* fell = RagdollScript::Falling()) {
        section = SectionOf(fell->gameObject());
        if (section < 0) return;  // it stands on no island of this level
        players = StruckByThePlayer(*fell);
    }
    // A section that was never built (the player ran past the last one) has nothing to count down.
    auto it = EnemiesPerSecion.find(section);
    if (it == EnemiesPerSecion.end()) return;
    it->second -= 1;
    if (players && section >= 0 && section < 64) felledByPlayer_ |= uint64_t{1} << section;
    if (section != CurSectionNum) return;
    ++enemyDown;
    UpdateLevelBar();
    // One completion a build: enemies counted past zero must not win the level twice.
    if (it->second <= 0 && PlayerFelledIn(section) && !completionStarted_) {
        completionStarted_ = true;
        completion_ = StartRoutine(WaitForAndDone(1.f));
    }
}

bool LevelSectionSpawner::PlayerFelledIn(int section) const {
    return section >= 0 && section < 64 && (felledByPlayer_ >> section & 1) != 0;
}

int LevelSectionSpawner::SectionOf(const GameObject* o) const {
    for (const Transform* t = o ? o->transform() : nullptr; t; t = t->Parent())
        for (const auto& [copy, index] : placed_)
            if (copy && copy->transform() == t) return index;
    return -1;
}

Routine LevelSectionSpawner::WaitForAndDone(float _timeToWait) {
    co_await Wait(_timeToWait);
    GameEvent::Trigger(SectionCompleted, "Player");
}

void LevelSectionSpawner::UpdateLevelBar() {
    if (GUIManager* gui = GUIManager::Instance())
        gui->UpdateHealthBar(static_cast<float>(enemyDown), 0.f, static_cast<float>(enemyInLevel), GUIManager::LevelBarID);
}

void LevelSectionSpawner::CreateNewSection(bool _showSection) {
    const int levels = static_cast<int>(levelsData.size());
    if (levels == 0) {
        Debug::LogWarning("The level table is empty; no level was built");
        return;
    }
    // After the last level the last one is played again; a number far past the table, or below it,
    // is brought back inside too.
    if (MyGameManager::CurLevelNum >= levels) MyGameManager::CurLevelNum = lastLevelNum;
    if (MyGameManager::CurLevelNum >= levels) MyGameManager::CurLevelNum = levels - 1;
    if (MyGameManager::CurLevelNum < 0) MyGameManager::CurLevelNum = 0;

    if (CurrentLevelData.Castle) CurrentLevelData.Castle->gameObject()->SetActive(false);
    if (CurrentLevelData.Enviroment) CurrentLevelData.Enviroment->gameObject()->SetActive(false);

    int index = testingLevel != 0 ? testingLevel : MyGameManager::CurLevelNum;
    if (index < 0 || index >= levels) {
        Debug::LogWarning("testingLevel " + std::to_string(testingLevel) + " is not in the level table");
        index = MyGameManager::CurLevelNum;
    }
    curLevelIndex_ = index;
    CurrentLevelData = levelsData[index];
    EnemiesPerSecion = {};
    placed_.clear();
    felledByPlayer_ = 0;
    // A win still pending from the level being left must not be counted for the new one.
    StopRoutine(completion_);
    completion_ = 0;
    completionStarted_ = false;

    const bool byName = poolSearchSetting == SearchPoolTag::Name;
    LevelData& level = CurrentLevelData;
    if (!level.randomCreation) {
        DisableAll();
        ActivateLevelObjects();
        for (size_t k = 0; k < level.sectionEnviroments.size(); ++k) {
            const PrefabRef& t = level.sectionEnviroments[k].sectionTemplate;
            if (!t) continue;
            PlaceSection(static_cast<int>(k), byName ? t->Name() : t->Tag(), byName, _showSection);
        }
    } else if (playerWasDead) {
        // The failed attempt is rebuilt in the same order. Its keys are read before the clear, since
        // a copy that is destroyed on return would be gone after it.
        allSec = listSections;
        std::vector<std::string> keys;
        keys.reserve(allSec.size());
        for (const Ref<GameObject>& s : allSec) keys.push_back(!s ? std::string() : byName ? WithoutClone(s->name) : s->tag);
        DisableAll();
        ActivateLevelObjects();
        for (int k = 0; k < level.numOfSections; ++k) {
            if (k >= static_cast<int>(keys.size()) || keys[k].empty()) {
                Debug::LogWarning("Section " + std::to_string(k) + " of the last attempt is gone; it was not rebuilt");
                continue;
            }
            PlaceSection(k, keys[k], byName, _showSection);
        }
        allSec.clear();
    } else {
        DisableAll();
        ActivateLevelObjects();
        // The table's own order is shuffled, so it stays changed for the next visit of this level.
        std::vector<SectionEnviroment>& table = levelsData[index].sectionEnviroments;
        const int n = static_cast<int>(table.size());
        for (int i = 0; i < n; ++i) std::swap(table[i], table[Random::Range(0, n - 1)]);
        level.sectionEnviroments = table;
        if (n > 0) {
            for (int k = 0; k < level.numOfSections; ++k) {
                const PrefabRef& t = table[Random::Range(0, n - 1)].sectionTemplate;
                if (!t) continue;
                PlaceSection(k, byName ? t->Name() : t->Tag(), byName, _showSection);
            }
        }
        if (level.Castle) {
            Vec3 p = level.Castle->Position();
            p.z = level.numOfSections <= 0 ? 16.f : minSpaceIsland * static_cast<float>(level.numOfSections - 1) + 16.f;
            level.Castle->SetPosition(p);
        }
    }

    ColorLevel();
    // Walking characters get a mesh of the level just laid out.
    NavMesh::LevelLaidOut(World::Require());
    GameEvent::Trigger(SectionCreated);
    auto it = EnemiesPerSecion.find(CurSectionNum);
    enemyInLevel = it == EnemiesPerSecion.end() ? 0 : it->second;
    if (Debug::DebugWanted())
        Debug::LogDebug("<Color=Blue>Enemies Total: " + std::to_string(enemyInLevel) + " </Color>");
}

void LevelSectionSpawner::ActivateLevelObjects() {
    if (CurrentLevelData.Enviroment) CurrentLevelData.Enviroment->gameObject()->SetActive(true);
    if (CurrentLevelData.Castle) CurrentLevelData.Castle->gameObject()->SetActive(true);
}

void LevelSectionSpawner::PlaceSection(int k, std::string_view key, bool byName, bool show) {
    ObjectPooler* pool = ObjectPooler::SharedInstance.Get();
    GameObject* copy = nullptr;
    if (pool) copy = byName ? pool->GetPooledObjectByName(key) : pool->GetPooledObjectByTag(key);
    if (!copy) {
        Debug::LogWarning("No free section \"" + std::string(key) + "\" in the pool; section " + std::to_string(k) +
                          " was left out");
        return;
    }
    newSection = copy;
    copy->transform()->SetParent(CurrentLevelData.Enviroment.Get(), false);
    copy->transform()->SetLocalPosition({0.f, 0.f, minSpaceIsland * static_cast<float>(k)});
    copy->SetActive(show);
    EnemiesPerSecion[k] = CountEnemies(copy);
    placed_.emplace_back(copy, k);
    listSections.emplace_back(copy);
}

void LevelSectionSpawner::DisableAll() {
    ObjectPooler* pool = ObjectPooler::SharedInstance.Get();
    for (const Ref<GameObject>& s : listSections)
        if (s && pool) pool->ReturnToPool(s.Get());
    listSections.clear();
    if (CurrentLevelData.Enviroment) CurrentLevelData.Enviroment->gameObject()->SetActive(false);
    for (const Ref<GameObject>& env : AllEnviroments)
        if (env) env->SetActive(false);
}

// ---------------------------------------------------------------- level colours

void LevelSectionSpawner::ChooseColorSet() {
    if (playerWasDead) return;  // a lost level keeps its colours
    const int count = static_cast<int>(SectionColors.size());
    if (count == 0) return;
    // The last set is never picked.
    CurrentSectionColor = SectionColors[Random::Range(0, count - 1)];
}

void LevelSectionSpawner::ColorLevel() {
    if (MyGameManager::CurLevelNum < 1) return;  // the first level keeps its authored look
    if (SectionColors.empty()) {
        // Without a set the level would be washed white; it keeps the look it was made with.
        if (!reportedNoColorSets_) Debug::LogWarning("No colour sets are given; the levels keep their own colours");
        reportedNoColorSets_ = true;
        return;
    }
    setColorCurEnv.clear();
    if (CurrentLevelData.Enviroment) {
        std::vector<SetColor*> found;
        CurrentLevelData.Enviroment->gameObject()->GetComponentsInChildren<SetColor>(found, true);
        for (SetColor* c : found) setColorCurEnv.emplace_back(c);
    }
    const Color ground =
        CurrentLevelData.UseGroundColor ? CurrentLevelData.GroundColor : CurrentSectionColor.GroundColor;
    for (const Ref<SetColor>& c : setColorCurEnv) {
        if (!c || !c->gameObject()->CompareTag("Ground")) continue;
        if (c->gameObject()->name == "ISLAND1") {
            c->Color1 = Color::White();
            c->Color2 = ground;
        } else {
            c->Color1 = ground;
        }
        c->DoChangeColor(0.5f);
    }
    if (SetColor* water = CurrentLevelData.WaterColor.Get()) {
        water->Color1 = CurrentSectionColor.fogColor;
        water->DoChangeColor(0.5f);
    }
}

}  // namespace isle
