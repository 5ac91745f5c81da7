/*
 * Checks how levels are built from pooled sections, won, lost and rebuilt. Tests make a
 * LevelScene, step it once so that the first level is built, then drive it with game events and
 * the manager's restart or next-level calls. Results are read from the builder's lists, the
 * recorded events, the log and the colours on the renderers. Stored progress and the current level
 * number decide which level is built, so tests that need a later level write the setting in the
 * builder callback, before the first step. Timed checks step just short of or just past the delay
 * in question.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/core/LevelScene.h"

namespace isle {
namespace {

using test::LevelScene;
using test::LevelSceneConfig;

// Reads the colour in effect for one material slot, so a colour laid over the shared material is
// seen too.
Color Slot(GameObject* o, int slot) { return o->GetComponent<Renderer>()->GetEffectiveColor(slot); }

TEST(LevelSectionSpawner, AFixedLevelPlacesItsTemplatesInOrder) {
    LevelScene s({.enemiesPerSection = 2});
    s.w.Step();
    ASSERT_EQ(s.Layout(), (std::vector<std::string>{"Island0(Clone)", "Island1(Clone)", "Island2(Clone)"}));
    for (int k = 0; k < 3; ++k) {
        GameObject* section = s.builder->listSections[k].Get();
        EXPECT_EQ(section->transform()->Parent(), s.envs[0]->transform());
        // Sections are spaced 16 apart along z: 0, 16 and 32.
        EXPECT_EQ(section->transform()->LocalPosition(), Vec3(0, 0, 16.f * k));
        EXPECT_TRUE(section->activeInHierarchy());
    }
    EXPECT_TRUE(s.envs[0]->activeSelf());
    EXPECT_FALSE(s.envs[1]->activeSelf());
    EXPECT_TRUE(s.castle->activeSelf());
    EXPECT_EQ(s.w.events().Count("SectionCreated"), 1);
    EXPECT_EQ(s.builder->CurSectionNum, 0);
    EXPECT_EQ(s.builder->EnemiesPerSecion, (std::map<int, int>{{0, 2}, {1, 2}, {2, 2}}));
    // Three sections hold 6 enemies together, but the total is 2: progress is measured for the
    // current section.
    EXPECT_EQ(s.builder->enemiesInLevel(), 2);
    EXPECT_TRUE(s.w.Logged("<Color=Blue>Enemies Total: 2 </Color>"));
    EXPECT_EQ(s.gui->ProgressLabel("Level")->text, "0 / 2");

    // A hidden enemy still counts; the count comes from each copy as it is placed.
    s.builder->listSections[1]->transform()->GetChild(4)->gameObject()->SetActive(false);
    // The restart places the copies again and counts anew. The enemy hidden above must still be
    // found, so the count is 2 and not 1.
    s.manager->RestartLevel();
    EXPECT_EQ(s.builder->EnemiesPerSecion.at(1), 2);
}

TEST(LevelSectionSpawner, FallenEnemiesFillTheLevelBar) {
    LevelScene s({.enemiesPerSection = 2});
    s.w.Step();
    GameEvent::Trigger("RAGDOLLDOWN", "Enemy");
    EXPECT_EQ(s.gui->ProgressLabel("Level")->text, "1 / 2");
    EXPECT_FLOAT_EQ(s.levelBar->BarProgress, 0.5f);
    EXPECT_TRUE(s.manager->EnemiesInCurSection());
    GameEvent::Trigger("RAGDOLLDOWN", "Enemy");
    EXPECT_FALSE(s.manager->EnemiesInCurSection());
    EXPECT_EQ(s.gui->ProgressLabel("Level")->text, "2 / 2");
    // The win follows the last fall after 1 s; 1.05 s is just past it.
    s.w.StepSeconds(1.05f);
    EXPECT_EQ(s.w.events().Count("SectionCompleted", "Player"), 1);
}

// The last enemy falls and the level is rebuilt before its win is declared: the new level is not won.
TEST(LevelSectionSpawner, ARebuildDropsTheWinStillPendingFromTheLevelLeft) {
    LevelScene s({.enemiesPerSection = 1});
    s.w.Step();
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("RAGDOLLDOWN", "Enemy");
    s.w.StepSeconds(0.5f);
    s.manager->RestartLevel();
    // The pending win was due 1 s after the fall, and 0.5 s had gone before the restart. These 1.5
    // s run well beyond that moment, so a win left over would show up here.
    s.w.StepSeconds(1.5f);
    EXPECT_EQ(s.w.events().Count("SectionCompleted"), 0);
    EXPECT_EQ(MyGameManager::CurLevelNum, 0);
    EXPECT_EQ(s.builder->EnemiesPerSecion.at(0), 1);

    // The rebuilt level is still won the usual way.
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("RAGDOLLDOWN", "Enemy");
    s.w.StepSeconds(1.05f);
    EXPECT_EQ(s.w.events().Count("SectionCompleted", "Player"), 1);
    EXPECT_EQ(MyGameManager::CurLevelNum, 1);
}

TEST(LevelSectionSpawner, ARebuildMakesNoObjects) {
    LevelScene s;
    s.w.Step();
    // Counted after the first build, so what follows measures rebuilds alone. An equal count after
    // three of them shows that sections are taken back and used again instead of being created.
    const size_t objects = s.w->ObjectCount();
    for (int i = 0; i < 3; ++i) {
        s.manager->RestartLevel();
        GameEvent::Trigger("SectionStart");
        s.w.Step();
    }
    EXPECT_EQ(s.w->ObjectCount(), objects);
    EXPECT_EQ(s.builder->listSections.size(), 3u);
}

TEST(LevelSectionSpawner, AnEmptyPoolLeavesSectionsOutWithAWarning) {
    // The extra template is put in the level table but not in the pool. It is the fourth entry,
    // index 3, which is the number the warning gives; the three before it are still placed.
    LevelScene s({.builder = [](LevelSectionSpawner& b) { b.levelsData[0].sectionEnviroments.push_back({MakePrefab("Unknown", [](GameObject&) {})}); }});
    s.w.Step();
    EXPECT_EQ(s.builder->listSections.size(), 3u);
    EXPECT_TRUE(s.w.Logged("No free section \"Untagged\" in the pool; section 3 was left out"));
    EXPECT_EQ(s.w.events().Count("SectionCreated"), 1);
}

TEST(LevelSectionSpawner, TheStoredLevelIsKeptInsideTheTable) {
    struct Case {
        // `testing` 0 leaves the choice to the stored number. Any other value here picks the level
        // to build without changing the current number, so stored 1 with testing 3 builds 3 and
        // still reports 1.
        int stored, testing, built, numberAfter;
    };
    // After the last level the last one is played again, also from a number far past the table.
    for (const Case& c : {Case{10, 0, 9, 9}, Case{25, 0, 9, 9}, Case{-3, 0, 0, 0}, Case{1, 3, 3, 1}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", testing " + std::to_string(c.testing));
        LevelScene s({.levels = 10, .builder = [&](LevelSectionSpawner& b) {
                          // The setting is written inside the callback because the scene's world
                          // already exists then and the first level has not yet been built.
                          Settings::SetInt("MaxPassedLevel", c.stored);
                          b.testingLevel = c.testing;
                      }});
        s.w.Step();
        EXPECT_EQ(MyGameManager::CurLevelNum, c.numberAfter);
        EXPECT_TRUE(s.envs[c.built]->activeSelf());
        EXPECT_EQ(s.builder->CurrentLevelData.Enviroment.Get(), s.envs[c.built]->transform());
    }
}

TEST(LevelSectionSpawner, WinningTheLastLevelPlaysItAgain) {
    LevelScene s({.levels = 10, .builder = [](LevelSectionSpawner&) { Settings::SetInt("MaxPassedLevel", 10); }});
    s.w.Step();
    ASSERT_EQ(MyGameManager::CurLevelNum, 9);
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("SectionCompleted", "Player");
    // Level 9 is the last of ten, so winning it stores 9 + 1 = 10, one past the table. The next
    // build brings that back to 9.
    EXPECT_EQ(s.w.settings().GetInt("MaxPassedLevel"), 10);
    s.w.StepSeconds(0.3f);
    s.manager->GoToNextLevel();
    EXPECT_EQ(MyGameManager::CurLevelNum, 9);
    EXPECT_TRUE(s.envs[9]->activeSelf());
}

// With five templates the shuffle's last slot is never drawn; the castle stands after the last section.
TEST(LevelSectionSpawner, ARandomLevelNeverDrawsTheLastSlot) {
    // Several seeds are tried, since a single shuffle could leave the last template out by chance.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        LevelScene s({.templates = 5, .random = true, .numOfSections = 4}, {.seed = seed});
        s.w.Step();
        auto& table = s.builder->levelsData[0].sectionEnviroments;
        const std::string last = table.back().sectionTemplate->Name() + "(Clone)";
        std::vector<std::string> layout = s.Layout();
        ASSERT_EQ(layout.size(), 4u);
        for (auto& name : layout) EXPECT_NE(name, last);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(s.builder->listSections[k]->transform()->LocalPosition().z, 16.f * k);
        // The castle takes the place a fifth section would have: 4 × 16 = 64.
        EXPECT_FLOAT_EQ(s.castle->transform()->Position().z, 64.f);
    }
}

TEST(LevelSectionSpawner, ARandomLevelLostIsRebuiltAsItWas) {
    LevelScene s({.templates = 5, .random = true, .numOfSections = 4}, {.seed = 7});
    s.w.Step();
    GameEvent::Trigger("SectionStart");
    const std::vector<std::string> lost = s.Layout();
    const Color colors = s.builder->CurrentSectionColor.GroundColor;

    // The loss must be announced before the restart: it is what makes the builder keep the layout
    // and colours instead of drawing again.
    GameEvent::Trigger("GameOver", "Player");
    s.manager->RestartLevel();
    EXPECT_EQ(s.Layout(), lost);
    EXPECT_EQ(s.builder->CurrentSectionColor.GroundColor, colors);

    // After a win the next build draws anew; over a few wins some layout differs.
    bool changed = false;
    // A new draw may happen to equal the old one, so up to five wins are allowed before the layout
    // has to differ.
    for (int i = 0; i < 5 && !changed; ++i) {
        GameEvent::Trigger("SectionStart");
        GameEvent::Trigger("SectionCompleted", "Player");
        s.w.StepSeconds(0.3f);
        // Set before the next level is built, because the win has already moved the number on.
        MyGameManager::CurLevelNum = 0;  // replay the same table entry
        s.manager->GoToNextLevel();
        changed = s.Layout() != lost;
    }
    EXPECT_TRUE(changed);
}

TEST(LevelSectionSpawner, OnlyEnemiesOfTheCurrentSectionCountDown) {
    LevelScene s;
    s.w.Step();
    // The templates here have no enemies, so the counts are written by hand: two in the current
    // section and one in the next.
    s.builder->EnemiesPerSecion = {{0, 2}, {1, 1}};
    // A fall reported for the player, or for nobody, must leave the count at 2.
    GameEvent::Trigger("RAGDOLLDOWN", "Player");
    GameEvent::Trigger("RAGDOLLDOWN");
    EXPECT_EQ(s.builder->EnemiesPerSecion.at(0), 2);
    EXPECT_EQ(s.builder->enemiesDown(), 0);

    // Two falling in the same frame when two were left: one completion, 1 s later.
    GameEvent::Trigger("RAGDOLLDOWN", "Enemy");
    GameEvent::Trigger("RAGDOLLDOWN", "Enemy");
    GameEvent::Trigger("RAGDOLLDOWN", "Enemy");  // one more than counted: still one completion
    // Three falls from a count of 2 end at -1: the count is not held at zero, so code reading it
    // must accept negative values.
    EXPECT_EQ(s.builder->EnemiesPerSecion.at(0), -1);
    // The delay is closed in from both sides: nothing after 0.9 s, one win after 1.1 s, and still
    // one 2 s later.
    s.w.StepSeconds(0.9f);
    EXPECT_EQ(s.w.events().Count("SectionCompleted"), 0);
    s.w.StepSeconds(0.2f);
    EXPECT_EQ(s.w.events().Count("SectionCompleted", "Player"), 1);
    s.w.StepSeconds(2);
    EXPECT_EQ(s.w.events().Count("SectionCompleted"), 1);
    EXPECT_EQ(MyGameManager::CurLevelNum, 1);
}

TEST(LevelSectionSpawner, ACountDownPastTheLastSectionIsIgnored) {
    LevelScene s;
    s.w.Step();
    s.builder->CurSectionNum = 3;  // the player ran past the three sections
    GameEvent::Trigger("RAGDOLLDOWN", "Enemy");
    s.w.StepSeconds(1.5f);
    // Looking up a missing key with the map's [] would add it, so this also shows that the unknown
    // section left no entry behind.
    EXPECT_EQ(s.builder->EnemiesPerSecion.count(3), 0u);
    EXPECT_EQ(s.w.events().Count("SectionCompleted"), 0);
}

TEST(LevelSectionSpawner, TheFirstLevelKeepsItsAuthoredColours) {
    LevelScene s;
    // 40 frames are about 0.67 s, longer than the half-second fade, so a colour change that had
    // begun would be complete by now.
    s.w.Step(40);
    EXPECT_EQ(Slot(s.water[0]->gameObject(), 0), Color::White());
    EXPECT_TRUE(s.builder->setColorCurEnv.empty());
}

TEST(LevelSectionSpawner, LaterLevelsTakeAColourSet) {
    std::set<float> chosen;
    // Twelve seeds give the random choice room to reach each set it can pick; their red parts are
    // gathered in `chosen`.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        LevelScene s({.builder = [](LevelSectionSpawner&) { Settings::SetInt("MaxPassedLevel", 1); }}, {.seed = seed});
        s.w.Step(40);  // the water fades over half a second
        const SectionColors& set = s.builder->CurrentSectionColor;
        chosen.insert(set.fogColor.r);
        EXPECT_EQ(Slot(s.water[1]->gameObject(), 0), set.fogColor);
        for (auto& section : s.builder->listSections) {
            // Child 3 is the ground, by the order in which MakeSectionTemplate adds its children.
            GameObject* ground = section->transform()->GetChild(3)->gameObject();
            // On this ground the first material keeps its white and the second takes the set's
            // colour; on the others the first one changes.
            if (ground->name == "ISLAND1") {
                EXPECT_EQ(Slot(ground, 0), Color::White());
                EXPECT_EQ(Slot(ground, 1), set.GroundColor);
            } else {
                EXPECT_EQ(Slot(ground, 0), set.GroundColor);
            }
        }
    }
    // The sets are numbered in tenths, so these are the first three of four.
    EXPECT_EQ(chosen, (std::set<float>{0.1f, 0.2f, 0.3f}));  // the fourth set is never picked
}

// A scene given no colour sets leaves later levels as they were made and says so once.
TEST(LevelSectionSpawner, WithoutColourSetsLaterLevelsKeepTheirColours) {
    // Starts at level 1, because level 0 keeps its colours in any case and would not reach the
    // missing sets.
    LevelScene s({.colorSets = 0, .builder = [](LevelSectionSpawner&) { Settings::SetInt("MaxPassedLevel", 1); }});
    s.w.Step(40);
    s.manager->RestartLevel();
    s.w.Step(40);
    EXPECT_TRUE(s.builder->setColorCurEnv.empty());
    // The restart builds a second time, yet the message must not be repeated.
    EXPECT_EQ(s.w.console().Count("No colour sets are given; the levels keep their own colours"), 1);
}

TEST(LevelSectionSpawner, ALevelsOwnGroundColourWins) {
    LevelScene s({.builder = [](LevelSectionSpawner& b) {
        Settings::SetInt("MaxPassedLevel", 1);
        // The level's own ground colour has to win over the set chosen for it, while the water,
        // with no component assigned, must be skipped without trouble.
        b.levelsData[1].UseGroundColor = true;
        b.levelsData[1].GroundColor = Color(0.5f, 0.5f, 0);
        b.levelsData[1].WaterColor = nullptr;
    }});
    s.w.Step(40);
    // Section 1 is used because its ground has the ordinary name and so takes the colour in slot
    // 0.
    GameObject* ground = s.builder->listSections[1]->transform()->GetChild(3)->gameObject();
    EXPECT_EQ(Slot(ground, 0), Color(0.5f, 0.5f, 0));
    EXPECT_EQ(Slot(s.water[1]->gameObject(), 0), Color::White());  // no water colour: left alone
}

}  // namespace
}  // namespace isle
