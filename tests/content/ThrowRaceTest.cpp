// The race as a player meets it: the islands the builder lays out, the screens and their buttons,
// a throw aimed by hand, the game playing itself, and the level number kept across launches.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "content/BuiltInScenes.h"
#include "content/PlayerLook.h"
#include "content/autoplay/AutoPlayer.h"
#include "content/autoplay/Skill.h"
#include "content/throwrace/Boss.h"
#include "content/throwrace/Islands.h"
#include "content/throwrace/Levels.h"
#include "content/throwrace/OpponentPace.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "content/throwrace/Weapons.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/LineRenderer.h"
#include "engine/MeshRenderer.h"
#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Ray.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/TextLabel.h"
#include "game/camera/SetColor.h"
#include "game/combat/DoActionOnEnterMM.h"
#include "game/combat/MyCursor.h"
#include "game/combat/ProjectileArc.h"
#include "game/combat/SwingWeapon.h"
#include "game/combat/ThrowController.h"
#include "game/combat/WeaponMgr.h"
#include "game/combat/WeaponScript.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/core/MyGameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/enemies/ExlpodeMe.h"
#include "game/enemies/RagdollScript.h"
#include "framework/ProgressBarWidget.h"
#include "game/ui/BossHelper.h"
#include "game/ui/ChestHelper.h"
#include "game/ui/CrownCntrl.h"
#include "game/ui/GUIManager.h"
#include "game/ui/GuiHelper.h"
#include "game/ui/MenuController.h"
#include "physics/Physics.h"
#include "support/SceneWorld.h"
#include "support/TestWorld.h"
#include "tween/Tween.h"

namespace isle {
namespace {

using ::testing::Contains;

// A launch of the race: the scene built as the game builds it, played through the pointer.
struct Race : test::SceneWorld {
    explicit Race(test::TestWorldOptions o = {}) : SceneWorld(throwrace::kSceneName, std::move(o)) {}
    ThrowController& Player() { return *w->FindWithTag("Player")->GetComponent<ThrowController>(); }
    LevelSectionSpawner& Builder() { return *LevelSectionSpawner::Instance(); }
    std::string LabelUnder(const char* panel, const char* label) {
        Transform* t = w->Find(panel)->transform()->Find(label);
        return t ? t->gameObject()->GetComponent<TextLabel>()->text : std::string("(none)");
    }
    std::string DeathTitle() { return LabelUnder("DeathScreen", "Title"); }
    std::string DeathReason() { return LabelUnder("DeathScreen", "Sub"); }
};

TEST(ThrowRaceContent, EveryIslandHasTheLayoutTheBuilderAndTheThrowersRelyOn) {
    test::TestWorld w;
    World::BuildScope scope(w.world());
    for (const PrefabRef& island : throwrace::IslandTemplates()) {
        SCOPED_TRACE(island->Name());
        GameObject* copy = w->Instantiate(*island);
        Transform* t = copy->transform();
        ASSERT_GE(t->ChildCount(), 3);
        EXPECT_EQ(t->GetChild(0)->gameObject()->name, "StandPoint");
        EXPECT_EQ(t->GetChild(2)->gameObject()->name, "AimPoint");
        EXPECT_NE(copy->GetComponentInChildren<DoActionOnEnterMM>(true), nullptr);

        std::vector<RagdollScript*> enemies;
        copy->GetComponentsInChildren<RagdollScript>(enemies, true);
        // The boss stands alone on its island, with its bat; every other island has a crowd.
        const bool bossIsland = copy->GetComponentInChildren<throwrace::BossBrain>(true) != nullptr;
        EXPECT_GE(enemies.size(), bossIsland ? 1u : 2u);
        if (bossIsland) {
            EXPECT_EQ(enemies.size(), 1u);
            EXPECT_NE(copy->GetComponentInChildren<SwingWeapon>(true), nullptr);
            EXPECT_NE(copy->GetComponentInChildren<ChestHelper>(true), nullptr);
            EXPECT_NE(copy->GetComponentInChildren<BossHelper>(true), nullptr);
        }
        for (RagdollScript* e : enemies) {
            EXPECT_EQ(e->gameObject()->tag, "Enemy");
            ASSERT_TRUE(e->parentRagdoll);
            std::vector<RigidBody*> bones;
            e->parentRagdoll->gameObject()->GetComponentsInChildren<RigidBody>(bones, true);
            EXPECT_GE(bones.size(), 6u) << "a ragdoll needs its limbs";
            for (RigidBody* b : bones) EXPECT_EQ(b->gameObject()->tag, "RagDoll");
            std::vector<CharacterJoint*> joints;
            e->gameObject()->GetComponentsInChildren<CharacterJoint>(joints, true);
            EXPECT_EQ(joints.size(), bones.size() - 1) << "every bone but the hips hangs on the one above";
        }
        bool hasJump = false;
        for (int i = 0; i < t->ChildCount(); ++i) hasJump |= t->GetChild(i)->gameObject()->CompareTag("Jump");
        EXPECT_TRUE(hasJump);
    }
}

// The pose keeps each enemy's bones once found: a bone knocked out of place goes back, one taken
// away leaves the rest swaying, one moved under another parent is left where it is until it is back.
TEST(ThrowRaceContent, AStandingEnemySwaysAndEveryBoneThatIsStillItsOwnGoesBackToRest) {
    test::TestWorld w;
    GameObject* enemy = nullptr;
    {
        World::BuildScope scope(w.world());
        enemy = w->Instantiate(*throwrace::EnemyPrefab());
    }
    Transform* root = enemy->transform();
    auto bone = [&](const char* path) { return root->Find(path); };
    Transform* hips = bone("Hips");
    Transform* chest = bone("Hips/Chest");
    Transform* armR = bone("Hips/Chest/ArmR");
    ASSERT_TRUE(hips && chest && armR && bone("Hips/Chest/ArmL") && bone("Hips/LegL"));
    const Vec3 hipsRest = hips->LocalPosition(), armRest = armR->LocalPosition();
    w.Step(3);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool armPosed;  // the right arm is put back at rest by the pose
    };
    const Vec3 away{0.7f, -0.3f, 0.2f};
    const Case cases[] = {
        {"a knocked arm and hips", [&] { armR->SetLocalPosition(away); hips->SetLocalPosition(away); }, true},
        {"the left arm destroyed", [&] { w->Destroy(bone("Hips/Chest/ArmL")->gameObject()); }, true},
        {"the right arm moved under the root", [&] { armR->SetParent(root, false); armR->SetLocalPosition(away); }, false},
        {"the right arm back under the chest", [&] { armR->SetParent(chest, false); armR->SetLocalPosition(away); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const Quat chestBefore = chest->LocalRotation();
        w.Step(2);
        EXPECT_NE(chest->LocalRotation(), chestBefore) << "the chest sways";
        EXPECT_EQ(hips->LocalPosition(), hipsRest);
        EXPECT_EQ(armR->LocalPosition(), c.armPosed ? armRest : away);
    }
    EXPECT_EQ(bone("Hips/Chest/ArmL"), nullptr);
}

TEST(ThrowRaceContent, LevelTableGrowsAndMixesFixedAndRandomLayouts) {
    const auto& table = throwrace::LevelTable();
    ASSERT_GE(table.size(), 12u);
    int fixed = 0, random = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& level = table[i];
        (level.random ? random : fixed) += 1;
        // The builder never draws the shuffle's last slot, so a random level needs two to choose from.
        if (level.random) {
            EXPECT_GE(level.islands.size(), 2u) << "level " << i + 1;
        }
        // Each level asks at least as much as the one before: as many points to win, opponents as strong.
        if (i > 0) {
            EXPECT_GE(level.pointsToSolve, table[i - 1].pointsToSolve) << "level " << i + 1;
            EXPECT_GE(level.opponentMaxVelocity, table[i - 1].opponentMaxVelocity) << "level " << i + 1;
            EXPECT_GE(level.opponentMinVelocity, table[i - 1].opponentMinVelocity) << "level " << i + 1;
        }
        EXPECT_GT(level.pointsToSolve, 0);
    }
    EXPECT_GE(fixed, 4);
    EXPECT_GE(random, 4);
    // Three levels won, then a boss: every fourth level, its lives the points it asks.
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].bossLives > 0, i % 4 == 3) << "level " << i + 1;
        if (table[i].bossLives > 0) {
            EXPECT_EQ(table[i].pointsToSolve, table[i].bossLives) << "level " << i + 1;
            const PrefabRef first = throwrace::IslandTemplate(table[i].islands.front());
            EXPECT_NE(first->Name().find("IslandBoss"), std::string::npos) << "level " << i + 1;
            EXPECT_FALSE(table[i].random);
        }
    }
    EXPECT_GT(table.back().SectionCount(), table.front().SectionCount());
    EXPECT_GT(table.back().pointsToSolve, 2 * table.front().pointsToSolve);
    EXPECT_GE(throwrace::ColorSets().size(), 2u);
    EXPECT_EQ(throwrace::WeaponTemplates().size(), 5u);
}

TEST(ThrowRaceContent, StartScreenButtonStartsTheRaceOnTheFirstLevel) {
    Race race;
    race.w.Step();
    auto& b = race.Builder();
    ASSERT_EQ(b.listSections.size(), 3u) << "the first level has three islands";
    EXPECT_EQ(b.EnemiesPerSecion[0], throwrace::EnemiesOn(throwrace::IslandKind::Pair));
    // Islands stand one after the other, the stand points in reach of the builder's spacing.
    for (size_t k = 0; k < b.listSections.size(); ++k)
        EXPECT_FLOAT_EQ(b.listSections[k]->transform()->Position().z, throwrace::island::Spacing * static_cast<float>(k));

    race.TapWhenShown("PlayButton");
    race.w.Step();
    EXPECT_EQ(race.w.events().Count("SectionStart"), 1);
    EXPECT_FALSE(race.Player().notReady);
    EXPECT_EQ(race.w->Find("LevelFrom")->GetComponent<TextLabel>()->text, "1");
    EXPECT_EQ(race.w->Find("LevelTo")->GetComponent<TextLabel>()->text, "2");
    // The same tap did not throw: play was locked while it came down.
    EXPECT_EQ(race.w.events().Count("PointUser"), 0);
}

TEST(ThrowRaceContent, AThrowAimedByHandEndsItsArcOnTheCursorAndKnocksTheEnemyDown) {
    Race race;
    race.TapWhenShown("PlayButton");
    ThrowController& player = race.Player();
    ASSERT_TRUE(race.StepUntil([&] { return player.hasWeapon && player.weaponScript; }, 2));
    race.w.StepSeconds(1.5f);  // the follow camera settles behind the player

    Vec3 target;
    // The enemy nearest the player's lane, as a player would pick it.
    ASSERT_TRUE(race.w->CreateObject("Aim")->AddComponent<autoplay::AutoPlayer>()->ChooseTarget(target));
    Vec2 finger;
    ASSERT_TRUE(autoplay::AutoPlayer::ScreenPointFor(target, finger));

    race.w.Press({finger.x, finger.y - 300});
    race.w.Step(5);
    race.w.MoveTo(finger);
    race.w.Step(10);
    ASSERT_TRUE(player.isDragging);
    Vec3 cursor = player.targetCursor->Position();
    EXPECT_NEAR(cursor.x, target.x, 0.15f);
    EXPECT_NEAR(cursor.y, target.y, 0.15f);
    auto* line = player.projectileArc->gameObject()->GetComponent<LineRenderer>();
    ASSERT_TRUE(player.projectileArc->gameObject()->activeInHierarchy());
    std::vector<Vec3> points;
    line->WorldPositions(points);
    ASSERT_EQ(points.size(), 21u);
    EXPECT_NEAR(glm::distance(points.back(), cursor), 0.f, 0.15f) << "the arc ends on the cursor";

    race.w.Release();
    EXPECT_TRUE(race.StepUntil([&] { return race.w.events().Count("RAGDOLLDOWN", "Enemy") >= 1; }, 3));
    EXPECT_GE(race.Builder().enemiesDown(), 1);
    // One throw, one enemy down, one point: the body tumbling round the stuck weapon scores no more
    // (the opponents' throws may knock the other enemy down meanwhile; those are not the player's).
    race.w.StepSeconds(2.f);
    EXPECT_EQ(race.w.events().Count("PointUser"), 1);
}

TEST(ThrowRaceContent, AutoplayWinsTheFirstLevelAndTheNextLaunchStartsOnTheSecond) {
    test::TempDir data;
    {
        Race race({.dataDir = data.path()});
        race.w->CreateObject("AutoPlayer")->AddComponent<autoplay::AutoPlayer>();
        ASSERT_TRUE(race.StepUntil([&] { return race.w.events().Count("SectionCompleted", "Player") > 0; }, 60))
            << "the first level was not won";
        EXPECT_EQ(race.w.events().Count("GameOver", "Player"), 0);
        race.w.StepSeconds(1);
        EXPECT_EQ(race.w.settings().GetInt("MaxPassedLevel"), 1);
        // The won screen comes up and its button goes on to the next level.
        race.TapWhenShown("ContinueButton");
        race.w.Step();
        EXPECT_EQ(race.w.events().Count("SectionPrepare", "RESTART"), 1);
        race.w.settings().Save();
    }
    Race next({.dataDir = data.path()});
    next.w.Step();
    EXPECT_EQ(next.w->Find("LevelTxt")->GetComponent<TextLabel>()->text, "1") << "one level passed";
    next.TapWhenShown("PlayButton");
    next.w.Step();
    EXPECT_EQ(next.w->Find("LevelFrom")->GetComponent<TextLabel>()->text, "2");
    EXPECT_EQ(next.w->Find("LevelTo")->GetComponent<TextLabel>()->text, "3");
}

// Whatever look the player wears, the score over the player's head stands clear above the crown a
// leader wears, on the screen as the race's camera shows it, as over a bare head.
TEST(ThrowRaceContent, TheScoreOverThePlayerStandsClearOfTheCrownWithEveryLook) {
    for (int look = 0; look < static_cast<int>(PlayerLooks().size()); ++look) {
        SCOPED_TRACE(PlayerLooks()[look].name);
        test::TempDir data;
        {
            test::TestWorld before({.dataDir = data.path()});
            Settings::SetInt(PlayerLook_PPK, look);
            Settings::Save();
        }
        Race race({.dataDir = data.path()});
        race.TapWhenShown("PlayButton");
        race.w.StepSeconds(1);
        GameObject* player = race.w->FindWithTag("Player");
        GameObject* scoreGo = race.Find("Score", player);
        GameObject* crownGo = race.Find("Crown", player);
        ASSERT_TRUE(scoreGo && crownGo);
        Transform* score = scoreGo->transform();
        Transform* crown = crownGo->transform();
        EXPECT_TRUE(crown->gameObject()->activeSelf()) << "all at 0, the player leads";
        const Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        const Vec3 up = cam->transform()->Up();
        const float half = score->gameObject()->GetComponent<TextLabel>()->fontSize / 100.f * 0.5f;
        const float scoreBottom = cam->WorldToScreenPoint(score->Position() - up * half).y;
        const Bounds b = crown->gameObject()->GetComponent<MeshRenderer>()->WorldBounds();
        float crownTop = -1e9f;
        for (int c = 0; c < 8; ++c) {
            const Vec3 corner{c & 1 ? b.max().x : b.min().x, c & 2 ? b.max().y : b.min().y, c & 4 ? b.max().z : b.min().z};
            crownTop = std::max(crownTop, cam->WorldToScreenPoint(corner).y);
        }
        EXPECT_GT(scoreBottom, crownTop) << "the crown covers the score";
    }
}

// The sky view over a race level shows sea out to the window's edges however far it is zoomed out
// and pushed, on a phone and on a desktop window: the world never ends in the picture.
TEST(ThrowRaceContent, TheSkyViewNeverSeesTheEndOfTheSea) {
    for (auto [width, height] : {std::pair{540, 1170}, {1280, 720}}) {
        for (int level : {0, static_cast<int>(throwrace::LevelTable().size()) - 1}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " level " + std::to_string(level + 1));
            test::TempDir data;
            {
                SettingsStore stored(data.path());
                stored.SetInt("MaxPassedLevel", level);
                stored.Save();
            }
            Race race({.dataDir = data.path()});
            race.w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
            race.TapWhenShown("PlayButton");
            ASSERT_TRUE(race.StepUntil([&] { return Race::Shown(race.Find("PauseButton")); }, 2));
            race.Tap(race.Find("PauseButton"));
            race.Tap(race.Find("SkyViewButton"));
            const Camera* cam = race.Find("SkyCamera")->GetComponent<Camera>();
            const Bounds sea = race.Builder().CurrentLevelData.Enviroment->Find("Water")->gameObject()->GetComponent<MeshRenderer>()->WorldBounds();
            race.w->input().QueueWheel(-40);  // as far out as it goes
            race.w.Step();
            auto expectSeaEverywhere = [&](const char* pushed) {
                for (Vec3 corner : {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(1, 1, 0)}) {
                    const Ray r = cam->ViewportPointToRay(corner);
                    ASSERT_LT(r.direction.y, 0) << pushed << ": the view looks over the horizon";
                    const Vec3 p = r.GetPoint((sea.center.y - r.origin.y) / r.direction.y);
                    EXPECT_TRUE(p.x > sea.min().x && p.x < sea.max().x && p.z > sea.min().z && p.z < sea.max().z)
                        << pushed << ": the corner " << corner.x << "," << corner.y << " sees past the sea at " << p.x << ", " << p.z;
                }
            };
            expectSeaEverywhere("framed");
            for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down}) {
                race.w.Key(key, true);
                race.w.StepSeconds(4);
                race.w.Key(key, false);
                race.w.StepSeconds(0.5f);
                expectSeaEverywhere(key == Key::Left ? "left" : key == Key::Right ? "right" : key == Key::Up ? "ahead" : "back");
            }
        }
    }
    MyGameManager::CurLevelNum = 0;
}

// The last level won is played again under its own number: the strip never names a level past it,
// the card after the win names it again, and the next launch counts every level as passed.
TEST(ThrowRaceContent, AfterTheLastLevelIsWonItIsPlayedAgainAndEveryLevelCountsAsPassed) {
    const int last = static_cast<int>(throwrace::LevelTable().size());
    const std::string lastText = std::to_string(last);
    test::TempDir data;
    auto strip = [] {
        const GUIManager* gui = GUIManager::Instance();
        return gui->LevelTxtFrom->text + " -> " + gui->LevelTxtTo->text + " (" + gui->LevelText->text + ")";
    };
    const std::string lastStrip = lastText + " -> " + lastText + " (" + lastText + ")";
    {
        test::TestWorld before({.dataDir = data.path()});
        Settings::SetInt("MaxPassedLevel", last - 1);
        Settings::Save();
    }
    {
        Race race({.dataDir = data.path()});
        race.w.Step();
        EXPECT_EQ(race.LabelUnder("StartScreen", "LevelTxt"), std::to_string(last - 1));
        EXPECT_EQ(strip(), lastStrip) << "there is no level after the last";
        race.w->CreateObject("AutoPlayer")->AddComponent<autoplay::AutoPlayer>();
        ASSERT_TRUE(race.StepUntil([&] { return race.w.events().Count("SectionCompleted", "Player") > 0; }, 90))
            << "the last level was not won";
        EXPECT_EQ(race.w.settings().GetInt("MaxPassedLevel"), last);
        race.TapWhenShown("ContinueButton");
        ASSERT_TRUE(race.StepUntil([&] { return Race::Shown(race.w->Find("GoButton")); }, 5));
        EXPECT_EQ(race.LabelUnder("LevelCard", "Title"), "LEVEL " + lastText);
        EXPECT_EQ(strip(), lastStrip);
        race.w.settings().Save();
    }
    Race next({.dataDir = data.path()});
    next.w.Step();
    EXPECT_EQ(next.LabelUnder("StartScreen", "LevelTxt"), lastText) << "every level was passed";
    EXPECT_EQ(strip(), lastStrip);
    next.TapWhenShown("PlayButton");
    next.w.Step();
    EXPECT_EQ(strip(), lastStrip);
    MyGameManager::CurLevelNum = 0;
}

TEST(ThrowRaceContent, AWeakerAutoplayPlaysSlowerYetTheSameForASeedAndNeverMovesTheGamesNumbers) {
    struct Play {
        std::vector<std::string> events;
        int64_t wonAt = -1;
        int throwsInFiveSeconds = 0;
    };
    auto play = [](std::string_view skill) {
        Race race({.seed = 7});
        race.w->GetSystem<autoplay::AutoplaySkill>().Use(skill, 7);
        auto* player = race.w->CreateObject("AutoPlayer")->AddComponent<autoplay::AutoPlayer>();
        Play p;
        race.StepUntil([&] { return race.w.events().Count("SectionStart") > 0; }, 10);
        race.w.StepSeconds(5);
        p.throwsInFiveSeconds = player->throws();
        race.StepUntil([&] { return race.w.events().Count("SectionCompleted", "Player") > 0; }, 90);
        const test::RecordedEvent* won = race.w.events().Last("SectionCompleted");
        p.events = race.w.events().Names();
        p.wonAt = won ? won->frame : -1;
        return p;
    };
    Play expert = play("expert"), casual = play("casual"), again = play("casual");
    ASSERT_GT(expert.wonAt, 0);
    ASSERT_GT(casual.wonAt, 0) << "a casual player still wins the first level";
    EXPECT_LT(casual.throwsInFiveSeconds, expert.throwsInFiveSeconds) << "looking before each throw takes time";
    EXPECT_EQ(casual.events, again.events);
    EXPECT_EQ(casual.wonAt, again.wonAt);

    // The skill's slips come from numbers of its own: the game's sequence is untouched.
    test::TestWorld w({.seed = 7});
    auto& skill = w->GetSystem<autoplay::AutoplaySkill>();
    skill.Use("novice", 7);
    for (int i = 0; i < 10; ++i) {
        skill.AimScatter(1170);
        skill.ReactionTime();
        skill.ChoosesWrong();
    }
    RandomSource fresh(7);
    EXPECT_EQ(w->random().NextU32(), fresh.NextU32());
}

// Every competitor has its bar, named as it is known in the race; after every ranking the crowns,
// over the head and beside the bar, sit on whoever is furthest ahead through the sections.
TEST(ThrowRaceContent, TheCrownFollowsTheCompetitorFurthestAhead) {
    // The player only starts the race and watches: the opponents pass it and each other. (A tap on
    // the start screen's button within its first half second leaves the display hidden.)
    // The opponents' throws clear nothing for the player, so the race runs to the castle.
    Race race({.seed = 7});
    race.w.StepSeconds(1);
    race.TapWhenShown("PlayButton");

    std::vector<ThrowController*> throwers;
    race.w->FindObjectsOfType(throwers);
    ASSERT_EQ(throwers.size(), 4u);
    auto* gui = GUIManager::Instance();
    ASSERT_NE(gui, nullptr);
    auto barOf = [&](const std::string& id) -> ProgressBarWidget* {
        for (auto& bar : gui->HealthBars)
            if (bar && bar->PlayerID == id) return bar.Get();
        return nullptr;
    };
    for (ThrowController* t : throwers) {
        const std::string& id = t->ProgressBarID();
        SCOPED_TRACE(id);
        if (t->IsPlayer()) {
            EXPECT_EQ(id, "Player1");
        } else {
            EXPECT_NE(id, t->gameObject()->name) << "a computer thrower is known by its generated name";
            EXPECT_EQ(t->gameObject()->GetComponentInChildren<TextLabel>()->text.empty(), false);
        }
        EXPECT_NE(barOf(id), nullptr) << "every competitor has its bar";
    }
    // How far a thrower is: the sections it has moved on from, one "SECTIONDONE" naming it each.
    auto sectionsDone = [&](ThrowController* t, size_t upTo) {
        int n = 0;
        const auto& all = race.w.events().All();
        for (size_t k = 0; k < upTo; ++k) n += all[k].name == "SECTIONDONE" && all[k].value == t->gameObject()->name;
        return n;
    };
    auto crownsShownFor = [&](const std::string& id) {
        int shown = 0, wrong = 0;
        std::vector<CrownCntrl*> crowns;
        race.w->FindObjectsOfType(crowns);
        for (CrownCntrl* c : crowns) {
            if (!c->Crown || !c->Crown->activeSelf()) continue;
            (c->PlName == id ? shown : wrong) += 1;
        }
        return std::pair{shown, wrong};
    };

    std::set<std::string> leaders;
    size_t rankings = 0;
    for (int frame = 0; frame < 90 * 60 && race.w.events().Count("GameOver") == 0; ++frame) {
        const size_t before = race.w.events().All().size();
        race.w.Step();
        const auto& all = race.w.events().All();
        for (size_t i = before; i < all.size(); ++i) {
            if (all[i].name != "CROWN") continue;
            ++rankings;
            ASSERT_TRUE(all[i].value);
            const std::string leader = *all[i].value;
            ASSERT_NE(leader, "Level") << "the level's bar is no competitor";
            leaders.insert(leader);
            int most = 0, leaderDone = -1;
            for (ThrowController* t : throwers) {
                most = std::max(most, sectionsDone(t, i));
                if (t->ProgressBarID() == leader) leaderDone = sectionsDone(t, i);
            }
            EXPECT_EQ(leaderDone, most) << "frame " << frame << ": the crown went to " << leader << [&] {
                std::string bars;
                for (auto& b : gui->HealthBars) bars += " " + b->PlayerID + "=" + std::to_string(b->BarProgress);
                return bars;
            }();
            auto [shown, wrong] = crownsShownFor(leader);
            EXPECT_EQ(shown, 2) << "over the head and beside the bar";
            EXPECT_EQ(wrong, 0);
            // The leader's bar tops the list.
            EXPECT_EQ(barOf(leader)->transform()->GetSiblingIndex(), 0);
        }
    }
    EXPECT_GT(rankings, 4u);
    EXPECT_GE(leaders.size(), 2u) << "the lead changed hands at least once";
}

// Effects draw from numbers of their own: a level played with shakes and scrambled digits running
// beside it raises the same events on the same frames as without them.
TEST(ThrowRaceContent, ShakesAndScrambledDigitsNeverChangeHowALevelPlays) {
    auto play = [](bool withEffects) {
        // The opponents race the idle player: their throws' timing comes from the game's numbers.
        Race race({.seed = 11});
        race.w.StepSeconds(1);
        race.TapWhenShown("PlayButton");
        GameObject* prop = race.w->CreateObject("Prop");
        auto* label = prop->AddComponent<TextLabel>();
        std::vector<std::string> log;
        auto ended = [&] { return race.w.events().Count("GameOver") + race.w.events().Count("SectionCompleted") > 0; };
        for (int frame = 0; frame < 90 * 60 && !ended(); ++frame) {
            if (withEffects && frame % 20 == 0) {
                Tweens::ShakeScale(prop->transform(), 0.3f, 1, 10, 90, true);
                Tweens::ShakePosition(prop->transform(), 0.3f);
                Tweens::Text(label, "123456", 0.3f, false, true);
            }
            race.w.Step();
        }
        for (const auto& e : race.w.events().All())
            log.push_back(std::to_string(e.frame) + " " + e.name + " " + e.value.value_or("-"));
        return log;
    };
    const auto plain = play(false);
    ASSERT_GT(plain.size(), 5u) << ::testing::PrintToString(plain);
    EXPECT_EQ(play(true), plain);
}

TEST(ThrowRaceContent, LevelsAfterTheFirstTakeAColourSetOnWaterGroundAndCastle) {
    const auto& sets = throwrace::ColorSets();
    const auto& table = throwrace::LevelTable();
    for (int level : {0, 1, 5}) {
        SCOPED_TRACE("level index " + std::to_string(level));
        test::TempDir data;
        {
            SettingsStore stored(data.path());
            stored.SetInt("MaxPassedLevel", level);
            stored.Save();
        }
        Race race({.dataDir = data.path()});
        race.w.StepSeconds(1);  // the colours fade in over half a second
        const LevelData& current = race.Builder().CurrentLevelData;
        ASSERT_TRUE(current.WaterColor);
        Color water = current.WaterColor->Color1;
        std::vector<SetColor*> grounds;
        current.Enviroment->gameObject()->GetComponentsInChildren<SetColor>(grounds, true);
        int tinted = 0;
        for (SetColor* g : grounds) {
            if (!g->gameObject()->CompareTag("Ground")) continue;
            ++tinted;
            if (level == 0) {
                EXPECT_EQ(g->Color1, g->Color1_start) << "the first level keeps its own look";
            } else if (table[level].useGroundColor) {
                EXPECT_EQ(g->Color1, table[level].groundColor);
            } else {
                EXPECT_EQ(g->Color1, race.Builder().CurrentSectionColor.GroundColor);
            }
        }
        EXPECT_GE(tinted, 4) << "three islands and the castle's islet";
        if (level == 0) continue;
        EXPECT_EQ(water, race.Builder().CurrentSectionColor.fogColor);
        bool drawn = false;
        for (size_t i = 0; i + 1 < sets.size(); ++i) drawn |= sets[i].fog == water;
        EXPECT_TRUE(drawn) << "the last colour set is never drawn";
    }
}

// A launch that plays the level at `index`, as after that many won levels.
void StoreLevel(const test::TempDir& data, int index) {
    SettingsStore stored(data.path());
    stored.SetInt("MaxPassedLevel", index);
    stored.Save();
}

// Knocks an enemy of one life down the way a weapon does: the striker named, then a strike at one
// of its bones.
void KnockDown(RagdollScript& enemy, ThrowController& by) {
    ASSERT_EQ(enemy.Lives, 1);
    enemy.shooter = Ref<Transform>(by.transform());
    enemy.ShootMe(enemy.Bones().front()->transform());
    ASSERT_TRUE(enemy.GotAimed);
}

std::vector<RagdollScript*> EnemiesOn(GameObject* island) {
    std::vector<RagdollScript*> found;
    island->GetComponentsInChildren<RagdollScript>(found, true);
    return found;
}

// The player who starts the race and then only watches never wins a level, however much the
// opponents knock over on their way: they reach the castle and the level is lost.
TEST(ThrowRaceContent, AnIdlePlayerNeverWinsALevelAndLosesItToAnOpponentReachingTheCastle) {
    struct Case {
        int index;
        const char* what;
    };
    for (const Case& c : {Case{0, "the first level"}, Case{3, "a boss level"}, Case{10, "a heavy level"}}) {
        SCOPED_TRACE(c.what);
        test::TempDir data;
        StoreLevel(data, c.index);
        Race race({.seed = 3, .dataDir = data.path()});
        race.w.StepSeconds(1);
        race.TapWhenShown("PlayButton");
        auto ended = [&] { return race.w.events().Count("GameOver") + race.w.events().Count("SectionCompleted") > 0; };
        ASSERT_TRUE(race.StepUntil(ended, 150)) << "the level never ended";
        race.w.StepSeconds(1.5f);
        EXPECT_EQ(race.w.events().Count("SectionCompleted", "Player"), 0);
        EXPECT_EQ(race.w.events().Count("GameOver", "Player"), 1);
        EXPECT_GE(race.w.events().Count("LASTHOLE", "Opponent"), 1) << "an opponent reached the castle";
        EXPECT_EQ(race.w.settings().GetInt("MaxPassedLevel"), c.index) << "the level number stays";
        EXPECT_EQ(race.DeathTitle(), "BEATEN TO IT!");
        EXPECT_EQ(race.DeathReason(), "a rival reached the castle first");
    }
}

// An enemy counts down the island it stands on, whoever fells it: one felled on an island ahead
// leaves the player's island as it was. The player's island is won once none of its enemies stands
// and the player felled at least one of them, first or last; the opponents felling all of it win
// nothing.
TEST(ThrowRaceContent, ThePlayersIslandIsWonWhenItIsClearedWithThePlayersHandInIt) {
    struct Case {
        const char* fellers;  // who fells the player's island's two enemies, in turn: Player or Opponent
        bool won;
    };
    for (const Case& c : {Case{"PP", true}, Case{"OP", true}, Case{"PO", true}, Case{"OO", false}}) {
        SCOPED_TRACE(c.fellers);
        Race race;
        race.TapWhenShown("PlayButton");
        race.w.Step();
        LevelSectionSpawner& b = race.Builder();
        ThrowController* opponent = nullptr;
        std::vector<ThrowController*> throwers;
        race.w->FindObjectsOfType(throwers);
        for (ThrowController* t : throwers)
            if (!t->IsPlayer()) opponent = t;
        ASSERT_NE(opponent, nullptr);
        const int aheadCount = b.EnemiesPerSecion.at(1);
        ASSERT_EQ(b.EnemiesPerSecion.at(0), 2);

        KnockDown(*EnemiesOn(b.listSections[1].Get()).front(), *opponent);
        EXPECT_EQ(race.w.events().Count("RAGDOLLDOWN", "Enemy"), 1);
        EXPECT_EQ(b.EnemiesPerSecion.at(0), 2) << "the player's island is untouched";
        EXPECT_EQ(b.EnemiesPerSecion.at(1), aheadCount - 1) << "one fewer to fell there";
        EXPECT_EQ(b.enemiesDown(), 0);

        // Two in a row by the same hand fall in the same frame: one win all the same.
        std::vector<RagdollScript*> here = EnemiesOn(b.listSections[0].Get());
        for (int k = 0; k < 2; ++k) {
            if (k > 0 && c.fellers[k] != c.fellers[k - 1]) race.w.StepSeconds(0.3f);
            KnockDown(*here[static_cast<size_t>(k)], c.fellers[k] == 'P' ? race.Player() : *opponent);
        }
        EXPECT_EQ(b.EnemiesPerSecion.at(0), 0);
        EXPECT_EQ(b.enemiesDown(), 2) << "the level bar shows every enemy down on the island";
        race.w.StepSeconds(2);
        EXPECT_EQ(race.w.events().Count("SectionCompleted", "Player"), c.won ? 1 : 0);
        EXPECT_EQ(race.w.settings().GetInt("MaxPassedLevel"), c.won ? 1 : 0);
    }
}

// A level lost to an opponent and tried again starts every competitor's bar from nothing.
TEST(ThrowRaceContent, ARetriedLevelStartsEveryCompetitorsBarEmpty) {
    Race race({.seed = 3});
    race.w.StepSeconds(1);
    // The figure's hips: down near the ground while it lies beaten, at their height when it stands.
    Transform* hips = race.Player().transform()->Find("Hips");
    ASSERT_NE(hips, nullptr);
    const float standing = hips->LocalPosition().y;
    race.TapWhenShown("PlayButton");
    ASSERT_TRUE(race.StepUntil([&] { return race.w.events().Count("GameOver", "Player") > 0; }, 150));
    auto* gui = GUIManager::Instance();
    float most = 0;
    for (auto& bar : gui->HealthBars)
        if (bar && bar->PlayerID != "Level") most = std::max(most, bar->BarProgress);
    EXPECT_GT(most, 0.5f) << "an opponent ran the race";
    ASSERT_TRUE(race.StepUntil([&] { return Race::Shown(race.w->Find("RetryButton")); }, 5));
    EXPECT_LT(hips->LocalPosition().y, standing - 0.3f) << "the beaten player lies down";
    race.TapWhenShown("RetryButton");
    race.w.Step();
    ASSERT_EQ(race.w.events().Count("SectionPrepare", "RESTART"), 1);
    // Behind the level card already, and once play starts again.
    auto allEmpty = [&](const char* when) {
        for (auto& bar : gui->HealthBars) {
            if (!bar) continue;
            EXPECT_EQ(bar->BarProgress, 0.f) << bar->PlayerID << " " << when;
        }
    };
    ASSERT_TRUE(race.StepUntil([&] { return Race::Shown(race.w->Find("GoButton")); }, 5));
    allEmpty("behind the level card");
    EXPECT_NEAR(hips->LocalPosition().y, standing, 0.05f) << "the player lies under the card";
    race.TapWhenShown("GoButton");
    race.w.StepSeconds(0.5f);
    allEmpty("after GO");
}

// The race lays the same island copies out again: a retried level, a later level of the same kind,
// the last level replayed. Each copy comes back with every bomb it was made with, whole and where it
// stood on it, however its bombs went off and whether their switch-off came before it went back.
TEST(ThrowRaceContent, AnIslandLaidOutAgainHasEveryBombItWasMadeWithWholeWhereItStood) {
    struct Case {
        const char* what;
        const char* island;
        int thrownAt;     // bombs a weapon touches, the first ones; -1: the first set off by the game (the boss's win bomb)
        int chained;      // bombs a neighbour's blast sets off
        float backAfter;  // seconds from the blasts to the island's return to the pool
    };
    const Case cases[] = {
        {"one thrown at, back after its switch-off", "IslandBombs", 1, 0, 6},
        {"both thrown at, back before their switch-off", "IslandBombs", 2, 0, 1},
        {"a neighbour's chain, back after the switch-off", "IslandFort", 1, 1, 6},
        {"a neighbour's chain, back before the switch-off", "IslandFort", 1, 1, 0.5f},
        {"the boss's win bomb, set off as the boss falls", "IslandBoss", -1, 0, 6},
        {"none set off", "IslandBombs", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Race race;
        race.w.Step();
        race.w.console().Clear();
        auto* pool = ObjectPooler::SharedInstance.Get();
        ASSERT_NE(pool, nullptr);
        auto layOut = [&](Vec3 at) {
            GameObject* copy = pool->GetPooledObjectByName(c.island);
            if (!copy) return copy;
            copy->transform()->SetParent(nullptr);
            copy->transform()->SetPosition(at);
            copy->SetActive(true);
            race.w.Step();
            return copy;
        };
        GameObject* island = layOut({60, 0, 400});
        ASSERT_NE(island, nullptr);
        struct Made {
            Ref<ExlpodeMe> bomb;
            Vec3 at;
            std::vector<Vec3> partsAt;
        };
        std::vector<Made> made;
        std::vector<ExlpodeMe*> found;
        island->GetComponentsInChildren<ExlpodeMe>(found, true);
        ASSERT_FALSE(found.empty());
        for (ExlpodeMe* b : found) {
            Made m{Ref<ExlpodeMe>(b), b->transform()->LocalPosition(), {}};
            for (Transform* part : b->transform()->Find("Parts")->Children()) m.partsAt.push_back(part->LocalPosition());
            made.push_back(std::move(m));
        }

        GameObject* weapon = race.w->CreateObject("Axe");
        weapon->tag = "Weapon";
        auto* edge = weapon->AddComponent<SphereCollider>([](SphereCollider& s) { s.isTrigger = true; });
        const int pointsBefore = race.w.events().Count("PointUser");
        if (c.thrownAt < 0) made[0].bomb->Explode();
        for (int i = 0; i < c.thrownAt; ++i) made[i].bomb->OnTriggerEnter(edge);
        race.w.Step();
        int wentOff = 0;
        for (const Made& m : made) wentOff += m.bomb->bombHasExploded ? 1 : 0;
        ASSERT_EQ(wentOff, std::abs(c.thrownAt) + c.chained);
        // Each bomb another's blast sets off scores once (a weapon's touch scores by the weapon).
        EXPECT_EQ(race.w.events().Count("PointUser") - pointsBefore, c.chained);

        race.w.StepSeconds(c.backAfter);
        pool->ReturnToPool(island);
        race.w.StepSeconds(0.5f);
        ASSERT_EQ(layOut({-40, 0, 700}), island) << "the same copy is laid out again";

        auto whole = [&](const char* when) {
            SCOPED_TRACE(when);
            std::vector<ExlpodeMe*> now;
            island->GetComponentsInChildren<ExlpodeMe>(now, true);
            EXPECT_EQ(now.size(), made.size());
            for (const Made& m : made) {
                ExlpodeMe* b = m.bomb.Get();
                ASSERT_NE(b, nullptr) << "the bomb is still there";
                EXPECT_EQ(b->transform()->Parent(), island->transform());
                EXPECT_LT(glm::distance(b->transform()->LocalPosition(), m.at), 1e-3f);
                EXPECT_TRUE(b->gameObject()->activeInHierarchy());
                EXPECT_FALSE(b->bombHasExploded);
                EXPECT_TRUE(b->transform()->Find("Model")->gameObject()->activeSelf());
                EXPECT_TRUE(b->GetComponent<Collider>()->enabled());
                auto* body = b->GetComponent<RigidBody>();
                EXPECT_TRUE(body->IsKinematic());
                EXPECT_LT(glm::distance(body->Position(), b->transform()->Position()), 1e-3f);
                const auto& parts = b->transform()->Find("Parts")->Children();
                ASSERT_EQ(parts.size(), m.partsAt.size());
                for (size_t i = 0; i < parts.size(); ++i) {
                    EXPECT_FALSE(parts[i]->gameObject()->activeSelf());
                    EXPECT_LT(glm::distance(parts[i]->LocalPosition(), m.partsAt[i]), 1e-3f);
                }
            }
            // The blasts' pushes hide some bones a while later; none of that reaches the enemies
            // standing up on the island laid out again.
            std::vector<RagdollScript*> enemies;
            island->GetComponentsInChildren<RagdollScript>(enemies, true);
            for (RagdollScript* e : enemies) {
                std::vector<RigidBody*> bones;
                e->gameObject()->GetComponentsInChildren<RigidBody>(bones, true);
                for (RigidBody* bone : bones) EXPECT_TRUE(bone->gameObject()->activeSelf()) << bone->gameObject()->name;
            }
        };
        whole("laid out again");
        race.w.StepSeconds(6);
        whole("past the first blasts' switch-off time");
        // And it goes off again on its new spot.
        made[0].bomb->Explode();
        EXPECT_FALSE(made[0].bomb->transform()->Find("Model")->gameObject()->activeSelf());
        for (const LogEntry& e : race.w.console().Entries()) EXPECT_NE(e.level, LogLevel::Warning) << e.text;
    }
}

// The last level is played again once it is won: the bomb behind the boss is there again, whole,
// and goes off at the second win too; nothing asks a routine of an object switched off the first time.
TEST(ThrowRaceBoss, TheLastLevelPlayedAgainHasItsWinBombBehindTheBoss) {
    test::TempDir data;
    StoreLevel(data, static_cast<int>(throwrace::LevelTable().size()) - 1);
    Race race({.dataDir = data.path()});
    race.w.Step();
    race.w.console().Clear();
    race.w->CreateObject("AutoPlayer")->AddComponent<autoplay::AutoPlayer>();
    auto wins = [&] { return race.w.events().Count("SectionCompleted", "Player"); };
    auto winBomb = [&]() -> ExlpodeMe* {
        std::vector<BossHelper*> helpers;
        race.w->FindObjectsOfType<BossHelper>(helpers);
        return helpers.size() == 1 ? helpers[0]->expldScr.Get() : nullptr;
    };
    ASSERT_TRUE(race.StepUntil([&] { return wins() > 0; }, 90)) << "the last level was not won";
    race.w.Step();
    ASSERT_NE(winBomb(), nullptr);
    EXPECT_TRUE(winBomb()->bombHasExploded);
    ASSERT_TRUE(race.StepUntil([&] { return Race::Shown(race.w->Find("GoButton")); }, 30));
    ExlpodeMe* again = winBomb();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->gameObject()->activeInHierarchy());
    EXPECT_FALSE(again->bombHasExploded);
    EXPECT_TRUE(again->transform()->Find("Model")->gameObject()->activeSelf());
    ASSERT_TRUE(race.StepUntil([&] { return wins() > 1; }, 120)) << "the replay was not won";
    race.w.Step();
    EXPECT_TRUE(winBomb()->bombHasExploded) << "the win bomb goes off at the second win";
    for (const LogEntry& e : race.w.console().Entries())
        EXPECT_EQ(e.text.find("A routine cannot start"), std::string::npos) << e.text;
    MyGameManager::CurLevelNum = 0;
}

// However many opponent weapons are out at once, every one throws with the strength of the level
// being played, a copy the pool makes during the level included.
TEST(ThrowRaceContent, EveryOpponentWeaponThrowsWithTheLevelsStrengthEvenOneMadeMidLevel) {
    test::TempDir data;
    StoreLevel(data, 10);
    Race race({.dataDir = data.path()});
    race.TapWhenShown("PlayButton");
    race.w.Step();
    const throwrace::LevelPlan& plan = throwrace::LevelTable()[10];
    auto* pool = ObjectPooler::SharedInstance.Get();
    ASSERT_NE(pool, nullptr);
    std::vector<GameObject*> taken;
    for (int k = 0; k < 20; ++k) {
        GameObject* copy = pool->GetPooledObjectByName("Hammer");
        ASSERT_NE(copy, nullptr);
        copy->SetActive(true);
        taken.push_back(copy);
    }
    for (GameObject* copy : taken) {
        auto* weapon = copy->GetComponent<WeaponScript>();
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(copy->GetComponent<throwrace::OpponentWeapon>(), nullptr);
        EXPECT_EQ(weapon->minVelocity, plan.opponentMinVelocity);
        EXPECT_EQ(weapon->minVelocityStart, plan.opponentMinVelocity);
        EXPECT_EQ(weapon->maxVelocity, plan.opponentMaxVelocity);
    }
}

TEST(ThrowRaceContent, ReachingTheCastleFirstWithEnemiesStandingOffersTheLevelAgain) {
    Race race;
    race.TapWhenShown("PlayButton");
    race.w.Step();
    // The player's last island done: the rules stop play without a screen of their own.
    GameEvent::Trigger("SectionCompleted");
    ASSERT_TRUE(race.StepUntil([&] { return Race::Shown(race.w->Find("FinishScreen")); }, 4));
    EXPECT_EQ(race.w.settings().GetInt("MaxPassedLevel"), 0) << "the level number stays";
    race.TapWhenShown("AgainButton");
    race.w.Step();
    EXPECT_EQ(race.w.events().Count("SectionPrepare", "RESTART"), 1);
    EXPECT_TRUE(race.StepUntil([&] { return !race.w->Find("FinishScreen"); }, 2)) << "the panel goes away";
}

}  // namespace
}  // namespace isle

namespace isle {
namespace {

// The default window is under 1334 pixels high, where the aim point would drop 195 pixels below a
// finger; a mouse pointer hides nothing, so on the desktop the cursor stays just above it.
TEST(ThrowRaceContent, WithTheMouseTheCursorSitsJustAboveThePointerInASmallWindow) {
    test::TestWorld w;
    w->GetSystem<DisplaySettings>().SetWindowSize(540, 1170);
    SceneRegistry registry;
    RegisterBuiltInScenes(registry);
    ASSERT_TRUE(registry.Build(throwrace::kSceneName, w.world()));
    w.Step();
    auto* cursor = w->FindObjectOfType<MyCursor>(true);
    ASSERT_TRUE(cursor);
    EXPECT_FLOAT_EQ(cursor->zOffset, 5.f);
}

// --- boss levels ---------------------------------------------------------------------------------

// A launch that starts at the level with this zero-based index.
struct BossRace {
    test::TempDir data;
    std::unique_ptr<Race> race;
    explicit BossRace(int levelIndex) {
        {
            test::TestWorld pre({.dataDir = data.path()});
            pre.settings().SetInt("MaxPassedLevel", levelIndex);
            pre.settings().Save();
        }
        race = std::make_unique<Race>(test::TestWorldOptions{.dataDir = data.path()});
        // The display's first fade-out at launch is over before play starts, as for a person who
        // reads the start screen.
        race->w.StepSeconds(1);
    }
    MenuController& Menu() { return *MenuController::Instance(); }
    throwrace::BossCycle& Cycle() { return *race->w->FindObjectOfType<throwrace::BossCycle>(); }
    GuiHelper& Marks() { return *GuiHelper::Instance(); }
    Color MarkColour(Transform* row, int i) { return row->GetChild(i)->gameObject()->GetComponent<Image>()->color; }
};

// Under the boss marks the display says what they count toward, from the start screen on: the
// level the next boss waits on, or that the boss waits on this one.
TEST(ThrowRaceBoss, TheBossMarksSayWhichLevelTheBossWaitsOn) {
    struct Case {
        int levelIndex;
        const char* says;
    };
    for (Case c : {Case{0, "boss: level 4"}, Case{2, "boss: level 4"}, Case{3, "boss: this level"}, Case{4, "boss: level 8"},
                   Case{11, "boss: this level"}}) {
        SCOPED_TRACE(c.levelIndex + 1);
        BossRace b(c.levelIndex);
        ASSERT_TRUE(b.Cycle().nextBoss);
        EXPECT_EQ(b.Cycle().nextBoss->text, c.says);
    }
    MyGameManager::CurLevelNum = 0;
}

TEST(ThrowRaceBoss, TheBossLevelShowsTheBossAndBeatingItOpensTheChestOfCoins) {
    BossRace b(3);
    Race& race = *b.race;
    race.TapWhenShown("PlayButton");
    ASSERT_TRUE(race.StepUntil([&] { return Race::Shown(b.Menu().BossCanvas.Get()); }, 2)) << "no boss panel";
    EXPECT_EQ(b.Menu().BossNameTxt->text, "BIG BRUTUS");
    EXPECT_FLOAT_EQ(b.Menu().BossProgressBar->maxValue, 4);
    EXPECT_FLOAT_EQ(b.Menu().BossProgressBar->value(), 4);
    // The three won levels of the cycle stay marked; no miss yet.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b.MarkColour(b.Marks().panelCounts.Get(), i), b.Marks().solvedLevelColor) << i;
    EXPECT_EQ(b.Marks().bossIconIndexToChange, 3);
    EXPECT_TRUE(b.Marks().panelMissed->gameObject()->activeInHierarchy());
    EXPECT_EQ(b.MarkColour(b.Marks().panelMissed.Get(), 0), b.Marks().notMissed);
    EXPECT_EQ(race.w.events().Count("BOSSFIGHT"), 0) << "the boss was called at the third win, not now";

    const int coinsBefore = race.w.settings().GetInt("MyCoins", 0);
    race.w->CreateObject("AutoPlayer")->AddComponent<autoplay::AutoPlayer>();
    ASSERT_TRUE(race.StepUntil([&] { return race.w.events().Count("SectionCompleted", "Player") > 0; }, 60))
        << "the boss was not beaten";
    EXPECT_EQ(race.w.events().Count("GameOver", "Player"), 0);
    race.w.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(b.Menu().BossProgressBar->value(), 0) << "every life left the slider";
    auto* chest = race.w->Find("RewardChest");
    ASSERT_TRUE(chest);
    EXPECT_TRUE(chest->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().IsName("Open"));
    EXPECT_GE(race.w.settings().GetInt("MyCoins", 0), coinsBefore + 25) << "the chest's coins were not counted";
    EXPECT_EQ(race.w.settings().GetInt("MaxPassedLevel"), 4);
    race.w.StepSeconds(1.5f);
    EXPECT_FALSE(b.Menu().BossCanvas->activeSelf()) << "the boss panel stays after the fight";
}

// The boss is the player's fight: strikes from the opponents or their weapons
// take none of its lives, the player's and the player's weapon's do.
TEST(ThrowRaceBoss, OnlyThePlayersStrikesTakeTheBossesLives) {
    BossRace b(3);
    Race& race = *b.race;
    race.TapWhenShown("PlayButton");
    race.w.Step();
    auto* boss = race.Builder().listSections[0]->GetComponentInChildren<throwrace::BossBody>();
    ASSERT_NE(boss, nullptr);
    RagdollScript& ragdoll = *boss->ragdoll;
    ThrowController* opponent = nullptr;
    std::vector<ThrowController*> throwers;
    race.w->FindObjectsOfType(throwers);
    for (ThrowController* t : throwers)
        if (!t->IsPlayer()) opponent = t;
    ASSERT_NE(opponent, nullptr);
    auto weaponOf = [&](ThrowController* t) {
        GameObject* w = ObjectPooler::SharedInstance->GetPooledObjectByName(t->IsPlayer() ? "Axe" : "Hammer");
        w->SetActive(true);
        w->GetComponent<WeaponScript>()->throwCtrl = Ref<ThrowController>(t);
        return w->transform();
    };
    struct Case {
        const char* what;
        Transform* striker;
        bool takesALife;
    };
    const Case cases[] = {
        {"an opponent", opponent->transform(), false},
        {"an opponent's weapon", weaponOf(opponent), false},
        {"nobody named", nullptr, false},
        {"the player's weapon", weaponOf(&race.Player()), true},
        {"the player", race.Player().transform(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = boss->livesLeft();
        ragdoll.shooter = Ref<Transform>(c.striker);
        ragdoll.ShootMe(ragdoll.Bones().front()->transform());
        EXPECT_EQ(boss->livesLeft(), before - (c.takesALife ? 1 : 0));
        race.w.StepSeconds(ragdoll.livesGrace + 0.1f);
    }
}

TEST(ThrowRaceBoss, ThreeThrowsThatHitNothingLoseTheBossLevel) {
    BossRace b(3);
    Race& race = *b.race;
    race.TapWhenShown("PlayButton");
    ThrowController& player = race.Player();
    race.w.StepSeconds(1.5f);
    Vec2 finger;
    // Far left on the boss's island, away from the boss and its bat.
    ASSERT_TRUE(autoplay::AutoPlayer::ScreenPointFor({-7.5f, 0.3f, throwrace::island::EnemyZ}, finger));
    for (int miss = 0; miss < 3; ++miss) {
        SCOPED_TRACE(miss);
        ASSERT_TRUE(race.StepUntil([&] { return player.hasWeapon && player.weaponScript && !player.pulling; }, 3));
        race.w.Press({finger.x, finger.y - 300});
        race.w.Step(5);
        race.w.MoveTo(finger);
        race.w.Step(8);
        race.w.Release();
        EXPECT_TRUE(race.StepUntil([&] { return b.Marks().missedIconIndexToChange == miss + 1; }, 4));
        EXPECT_EQ(b.MarkColour(b.Marks().panelMissed.Get(), miss), b.Marks().missedColor);
    }
    EXPECT_EQ(race.w.events().Count("PointUser"), 0);
    EXPECT_EQ(race.w.events().Count("GameOver", "Player"), 1);
    EXPECT_TRUE(race.StepUntil([&] { return Race::Shown(race.w->Find("DeathScreen")); }, 3)) << "no death screen";
    EXPECT_EQ(race.w.settings().GetInt("MaxPassedLevel"), 3);
    EXPECT_EQ(race.DeathTitle(), "THREE MISSES!") << "nobody reached the castle";
    EXPECT_EQ(race.DeathReason(), "three throws missed the boss");

    // The retry's card names the same level; lost this time to a rival, the screen says so.
    race.TapWhenShown("RetryButton");
    ASSERT_TRUE(race.StepUntil([&] { return Race::Shown(race.w->Find("GoButton")); }, 5));
    EXPECT_EQ(race.LabelUnder("LevelCard", "Title"), "LEVEL 4");
    race.TapWhenShown("GoButton");
    ASSERT_TRUE(race.StepUntil([&] { return race.w.events().Count("GameOver", "Player") == 2; }, 150));
    EXPECT_TRUE(race.StepUntil([&] { return Race::Shown(race.w->Find("DeathScreen")); }, 3));
    EXPECT_EQ(race.DeathTitle(), "BEATEN TO IT!");
}

TEST(ThrowRaceBoss, TheThirdWonLevelCallsTheBossAndTheNextLevelCardSaysSo) {
    BossRace b(2);
    Race& race = *b.race;
    race.TapWhenShown("PlayButton");
    race.w.Step();
    EXPECT_EQ(b.Marks().bossIconIndexToChange, 2) << "two levels of the cycle won";
    EXPECT_FALSE(b.Marks().panelMissed->gameObject()->activeInHierarchy()) << "misses count in boss levels only";
    race.w->CreateObject("AutoPlayer")->AddComponent<autoplay::AutoPlayer>();
    ASSERT_TRUE(race.StepUntil([&] { return race.w.events().Count("SectionCompleted", "Player") > 0; }, 60));
    EXPECT_EQ(race.w.events().Count("BOSSFIGHT"), 1);
    EXPECT_EQ(b.MarkColour(b.Marks().panelCounts.Get(), 2), b.Marks().solvedLevelColor);
    GameObject* banner = GUIManager::Instance()->CanvasBossFight.Get();
    ASSERT_TRUE(banner);
    // The won screen has the floor to itself; the call for the boss comes with the next level card.
    ASSERT_TRUE(race.StepUntil([&] { return Race::Shown(race.w->Find("ContinueButton")); }, 5));
    EXPECT_FALSE(banner->activeSelf() && CanvasGroup::EffectiveAlpha(banner) > 0.01f) << "over the won screen";
    EXPECT_EQ(GUIManager::Instance()->LevelTxtFrom->text, "3") << "the won screen keeps the level just won";
    race.TapWhenShown("ContinueButton");
    ASSERT_TRUE(race.StepUntil([&] { return Race::Shown(race.w->Find("GoButton")); }, 5));
    // The card and the level strip behind it name the level about to be played from the first frame.
    EXPECT_EQ(race.LabelUnder("LevelCard", "Title"), "LEVEL 4");
    EXPECT_EQ(GUIManager::Instance()->LevelTxtFrom->text, "4");
    EXPECT_EQ(GUIManager::Instance()->LevelTxtTo->text, "5");
    EXPECT_EQ(b.Cycle().nextBoss->text, "boss: this level");
    EXPECT_TRUE(race.StepUntil([&] { return Race::Shown(banner); }, 2)) << "the level card calls the boss";
    race.TapWhenShown("GoButton");
    ASSERT_TRUE(race.StepUntil([&] { return !banner->activeSelf(); }, 2)) << "the banner stays over play";
    EXPECT_TRUE(race.StepUntil([&] { return Race::Shown(b.Menu().BossCanvas.Get()); }, 2));
    EXPECT_EQ(race.w.events().Count("BOSSFIGHT"), 1);
}


// The display's combo labels and fever row follow the player's hits and fever steps.
TEST(ThrowRaceBoss, HitsInQuickSuccessionShowAComboAndFeverStepsLightTheRow) {
    BossRace b(0);
    Race& race = *b.race;
    race.TapWhenShown("PlayButton");
    race.w.Step();
    Transform* box = b.Menu().ComboBoxPanel->transform();
    // Labels are kept hidden between combos: the ones on show are the active ones.
    auto shown = [&] {
        std::vector<TextLabel*> on;
        for (Transform* c : box->Children())
            if (c->gameObject()->activeSelf()) on.push_back(c->gameObject()->GetComponent<TextLabel>());
        return on;
    };
    EXPECT_TRUE(shown().empty());
    GameEvent::Trigger("PointUser");
    race.w.StepSeconds(0.5f);
    EXPECT_TRUE(shown().empty()) << "one hit is no combo";
    GameEvent::Trigger("PointUser");
    race.w.Step();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0]->text, "COMBO x2");
    race.w.StepSeconds(1.5f);
    EXPECT_TRUE(shown().empty()) << "the label goes when its clip ends";

    // A fresh run of quick hits: the newer label takes the older one's place.
    race.w.StepSeconds(b.Cycle().comboWindow);
    for (int hit = 1; hit <= 6; ++hit) {
        GameEvent::Trigger("PointUser");
        race.w.Step(4);
        if (hit < 2) continue;
        ASSERT_EQ(shown().size(), 1u) << "after hit " << hit;
        EXPECT_EQ(shown()[0]->text, "COMBO x" + std::to_string(hit));
    }
    race.w.StepSeconds(1.5f);

    for (int i = 0; i < 2; ++i) GameEvent::Trigger("FEVERUPDATE");
    int lit = 0;
    for (const Ref<GameObject>& mark : b.Menu().feverProgress) lit += mark && mark->activeSelf();
    EXPECT_EQ(lit, 2);
}
// On a boss level the combo labels float up over the islands, never over the boss's name, lives or
// misses, on a phone and in a desktop window.
TEST(ThrowRaceBoss, ComboLabelsStayClearOfTheBossPanel) {
    for (const Vec2 size : {Vec2{540, 1170}, Vec2{1280, 720}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        BossRace b(3);
        Race& race = *b.race;
        Screen::SetResolution(int(size.x), int(size.y), FullScreenMode::Windowed);
        race.TapWhenShown("PlayButton");
        GameObject* panel = b.Menu().BossCanvas.Get();
        ASSERT_TRUE(race.StepUntil([&] { return Race::Shown(panel); }, 2));
        const Rect boss = panel->GetComponent<RectTransform>()->ScreenRect();
        Transform* box = b.Menu().ComboBoxPanel->transform();
        auto stepAndLook = [&](int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                race.w.Step();
                for (Transform* c : box->Children()) {
                    if (!c->gameObject()->activeSelf()) continue;
                    const Rect label = c->gameObject()->GetComponent<RectTransform>()->ScreenRect();
                    EXPECT_TRUE(label.yMax() < boss.yMin() || label.yMin() > boss.yMax())
                        << "label at " << label.y << ".." << label.yMax() << ", boss panel at " << boss.y << ".."
                        << boss.yMax();
                }
            }
        };
        // Quick hits, each label cut short by the next, then the last one floating to its end.
        for (int hit = 0; hit < 12; ++hit) {
            GameEvent::Trigger("PointUser");
            stepAndLook(8);
        }
        stepAndLook(60);
    }
}
}  // namespace
}  // namespace isle
