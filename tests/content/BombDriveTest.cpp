// The bomb drive as a player meets it: the clock's end decided by the scores, the level table and
// what each level lays out, the dirt round the zones, the split screen for a second person, and the
// game playing a level by itself and keeping the level reached under its own key.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "content/BuiltInScenes.h"
#include "content/bombdrive/Arena.h"
#include "content/bombdrive/BombDriveScene.h"
#include "content/bombdrive/ComputerDriver.h"
#include "content/bombdrive/DriveAutoPlayer.h"
#include "content/bombdrive/DriveScreens.h"
#include "content/bombdrive/Levels.h"
#include "content/bombdrive/Rules.h"
#include "content/autoplay/Skill.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/TextLabel.h"
#include "framework/Joystick.h"
#include "game/core/ObjectPooler.h"
#include "game/enemies/ExlpodeMe.h"
#include "game/core/MyGameManager.h"
#include "game/enemies/MoveObstacle.h"
#include "game/ui/TextFit.h"
#include "game/ui/TimerWithProgress.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleCamera.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

using namespace bombdrive;

TEST(DriveReferee, TheClocksEndIsWonOnlyWithMorePointsThanTheRivals) {
    struct Case {
        int mine, theirs;
        bool won;
    };
    for (const Case& c : {Case{2, 1, true}, Case{1, 1, false}, Case{0, 3, false}, Case{0, 0, false}}) {
        test::TestWorld w;
        GameObject* go = w.Create("Managers");
        go->AddComponent<MyGameManager>([](MyGameManager& m) { m.levelKey = MaxPassedLevel_PPK; });
        go->AddComponent<DriveReferee>();
        w.Step();
        GameEvent::Trigger(events::SectionStart);
        for (int i = 0; i < c.mine; ++i) GameEvent::Trigger(events::PointUser);
        for (int i = 0; i < c.theirs; ++i) GameEvent::Trigger(events::PointEnemy);
        GameEvent::Trigger(events::SectionCompleted);  // the clock
        EXPECT_EQ(w.events().Count("SectionCompleted", "Player"), c.won ? 1 : 0) << c.mine << ":" << c.theirs;
        EXPECT_EQ(w.events().Count("GameOver", "Player"), c.won ? 0 : 1) << c.mine << ":" << c.theirs;
        // A second clock's end in the same level decides nothing more.
        GameEvent::Trigger(events::SectionCompleted);
        EXPECT_EQ(w.events().Count("SectionCompleted", "Player") + w.events().Count("GameOver", "Player"), 1);
        MyGameManager::CurLevelNum = 0;
    }
}

TEST(DriveLevels, EightLevelsAtLeastGrowingInRivalsHazardsAndFalls) {
    const auto& t = DriveLevels();
    ASSERT_GE(t.size(), 8u);
    for (size_t i = 1; i < t.size(); ++i) {
        EXPECT_GE(t[i].opponents, t[i - 1].opponents) << i;
        EXPECT_GE(t[i].movers, t[i - 1].movers) << i;
        EXPECT_GE(t[i].mines, t[i - 1].mines) << i;
        if (t[i].mines && t[i - 1].mines) {
            EXPECT_LE(t[i].mineMax, t[i - 1].mineMax) << i;
        }
    }
    EXPECT_EQ(t.front().opponents, 1);
    EXPECT_EQ(t.back().opponents, 3);
    EXPECT_EQ(&DrivePlanFor(500), &t.back());
    EXPECT_EQ(&DrivePlanFor(-3), &t.front());
}

TEST(DriveArena, DirtRingsTheZonesSoNoCarJumpsInOverTheFence) {
    const FloorMesh m = MakeFloorMesh();
    ASSERT_EQ(m.subMeshes.size(), 2u);
    EXPECT_FALSE(m.subMeshes[1].empty());
    for (size_t s = 0; s < 2; ++s)
        for (size_t i = 0; i + 2 < m.subMeshes[s].size(); i += 3) {
            // The middle of the square the triangle halves.
            Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
            for (size_t k = 0; k < 3; ++k) {
                const Vec3 v = m.vertices[static_cast<size_t>(m.subMeshes[s][i + k])];
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            const Vec3 c = (lo + hi) * 0.5f;
            EXPECT_EQ(IsDirt(c.x, c.z), s == 1);
        }
    const Vec3 z = arena::EnemyZones[0];
    EXPECT_TRUE(IsDirt(z.x, z.z - arena::ZoneHalf - 2));
    EXPECT_FALSE(IsDirt(arena::PlayerStarts[0].x, arena::PlayerStarts[0].z));
}

// A launch of the drive, the scene built as the game builds it.
struct Drive {
    test::TestWorld w;
    explicit Drive(test::TestWorldOptions o = {}, int level = 0) : w(o) {
        // The level reached, as a returning player has it when the drive opens.
        if (level > 0) w.settings().SetInt(MaxPassedLevel_PPK, level);
        SceneRegistry registry;
        RegisterBuiltInScenes(registry);
        EXPECT_TRUE(registry.Build(kSceneName, w.world()));
    }
    DriveLevelSetup* setup() { return w->FindObjectOfType<DriveLevelSetup>(); }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            w.Step();
        }
        return done();
    }
};

TEST(BombDrive, EachLevelBringsItsRivalsTheirZonesAndItsHazards) {
    // (11: every level won; the last is played again under its own number.)
    for (int level : {0, 3, 7, 11}) {
        Drive d;
        MyGameManager::CurLevelNum = level;
        d.w.Step(2);
        d.setup()->Apply();
        EXPECT_EQ(MyGameManager::CurLevelNum, std::min(level, static_cast<int>(DriveLevels().size()) - 1));
        const DrivePlan& plan = DrivePlanFor(level);
        int rivals = 0, zones = 0, movers = 0;
        for (auto& o : d.setup()->opponents) {
            rivals += o.root->activeSelf();
            zones += o.zone->activeSelf();
            EXPECT_FLOAT_EQ(o.driver->rest, plan.rest) << level;
        }
        for (auto& m : d.setup()->movers) movers += m->gameObject()->activeSelf();
        EXPECT_EQ(rivals, plan.opponents) << level;
        EXPECT_EQ(zones, plan.opponents) << level;
        EXPECT_EQ(movers, plan.movers) << level;
        EXPECT_EQ(d.setup()->snatcher->activeSelf(), plan.snatcher) << level;
        EXPECT_FLOAT_EQ(d.setup()->timer->StartTime, plan.seconds);
        MyGameManager::CurLevelNum = 0;
    }
}

TEST(BombDrive, TheIdleSkillStartsTheLevelAndLeavesThePlayToTheRivals) {
    // What a designer times the rivals by: the buttons tapped, the car never driven.
    Drive d;
    d.w->GetSystem<autoplay::AutoplaySkill>().Use("idle", 1);
    AddDriveAutoPlayer(d.w.world());
    ASSERT_TRUE(d.StepUntil([&] { return d.w.events().Count("SectionStart") > 0; }, 15));
    d.w.StepSeconds(15);
    EXPECT_EQ(d.w.events().Count("PREPAREBOMB", "PlayerVehicle"), 0);
    EXPECT_EQ(d.w.events().Count("PointUser"), 0);
    EXPECT_GT(d.w.events().Count("RELEASEBOMB", "Rival1Vehicle"), 0);
}

TEST(BombDrive, ARestingRivalDrivesOnAndLetsItsNextBombGoOnlyAfterItsRest) {
    for (float rest : {0.f, 12.f}) {
        Drive d;
        d.w->GetSystem<autoplay::AutoplaySkill>().Use("idle", 1);
        AddDriveAutoPlayer(d.w.world());
        ASSERT_TRUE(d.StepUntil([&] { return d.w.events().Count("SectionStart") > 0; }, 15));
        ComputerDriver* rival = d.setup()->opponents[0].driver.Get();
        ASSERT_TRUE(rival);
        rival->rest = rest;
        d.StepUntil([&] { return rival->throwsMade() > 0; }, 15);
        ASSERT_EQ(rival->throwsMade(), 1) << rest;
        d.w.StepSeconds(10);
        if (rest > 0) {
            EXPECT_EQ(rival->throwsMade(), 1);
        } else {
            EXPECT_GT(rival->throwsMade(), 1);
        }
    }
}

// The game's own driver at a skill, out on the drive's level and driving for a second.
DriveAutoPlayer* StartDriving(Drive& d, const char* skill, uint64_t seed) {
    d.w->GetSystem<autoplay::AutoplaySkill>().Use(skill, seed);
    auto* player = d.w.Create("AutoPlayer")->AddComponent<DriveAutoPlayer>();
    Vehicle* car = nullptr;
    if (!d.StepUntil([&] {
            car = d.setup() ? d.setup()->locals[0].vehicle.Get() : nullptr;
            return car && car->isDragging();
        }, 20))
        return nullptr;
    d.w.StepSeconds(1);
    return player;
}

TEST(BombDriveSkills, TheThumbAnswersASwingOfTheCarOnlyAfterItsSkillsReaction) {
    struct Case {
        const char* skill;
        float earliest, latest;  // seconds from the swing to the knob's push towards the zone
    };
    for (const Case& c : {Case{"expert", 0, 0.1f}, Case{"casual", 0.3f, 0.5f}, Case{"novice", 0.7f, 0.95f}}) {
        Drive d;
        DriveAutoPlayer* player = StartDriving(d, c.skill, 3);
        ASSERT_TRUE(player) << c.skill;
        auto* joystick = d.w->FindObjectOfType<Joystick>();
        Vehicle* car = d.setup()->locals[0].vehicle.Get();
        // Swung round to face along the arena: the zone ahead is now hard to one side.
        const Vec3 at = car->transform()->Position();
        const Vec3 zone = d.setup()->opponents[0].zone->transform()->Position();
        const float yaw = zone.z > at.z ? 90.f : -90.f;  // facing +x or -x, the zone on the left
        car->SetPosition(at, math::Euler(0, yaw, 0));
        float answered = -1;
        for (int frame = 1; frame <= 90 && answered < 0; ++frame) {
            d.w.Step();
            if (joystick->Horizontal() < -0.35f) answered = static_cast<float>(frame) / 60.f;
        }
        EXPECT_GE(answered, c.earliest) << c.skill;
        EXPECT_LE(answered, c.latest) << c.skill;
        MyGameManager::CurLevelNum = 0;
    }
}

TEST(BombDriveSkills, AMineOnTheWayIsPassedByTheExpertAndRunIntoByTheWeakerHands) {
    struct Case {
        const char* skill;
        bool hits;
    };
    for (const Case& c : {Case{"expert", false}, Case{"casual", true}, Case{"novice", true}}) {
        Drive d;
        ASSERT_TRUE(StartDriving(d, c.skill, 1)) << c.skill;
        Vehicle* car = d.setup()->locals[0].vehicle.Get();
        Vec3 forward = car->Velocity();
        forward.y = 0;
        GameObject* mine = ObjectPooler::SharedInstance->GetPooledObjectByTag("Mine");
        ASSERT_TRUE(mine);
        // On its way, a little off the middle of its line: the expert's eye bends round it in time,
        // a weaker one takes it in too late or not at all.
        forward = math::Normalized(forward);
        const Vec3 right{forward.z, 0, -forward.x};
        mine->transform()->SetPosition(car->transform()->Position() + forward * 11.f + right * 0.8f + Vec3(0, 0.4f, 0));
        mine->SetActive(true);
        d.w.StepSeconds(2.5f);
        EXPECT_EQ(mine->GetComponent<ExlpodeMe>()->bombHasExploded, c.hits) << c.skill;
        MyGameManager::CurLevelNum = 0;
    }
}

TEST(DriveArena, ACarDrivenHardStaysOutOfTheZonesAndInsideTheWalls) {
    // Runs in which a weaker hand once drove over a zone's fence and was shut in, or went over the
    // field's wall into nothing.
    struct Case {
        const char* skill;
        uint64_t seed;
        float seconds;
    };
    for (const Case& c : {Case{"casual", 1, 15}, Case{"novice", 6, 6}, Case{"novice", 1, 5}}) {
        Drive d;
        ASSERT_TRUE(StartDriving(d, c.skill, c.seed)) << c.skill;
        Vehicle* car = d.setup()->locals[0].vehicle.Get();
        bool inZone = false, outside = false;
        for (int frame = 0; frame < static_cast<int>(c.seconds * 60); ++frame) {
            d.w.Step();
            const Vec3 p = car->sphere->transform()->Position();
            for (const Vec3& zone : arena::EnemyZones)
                inZone = inZone || (std::abs(p.x - zone.x) < arena::ZoneHalf && std::abs(p.z - zone.z) < arena::ZoneHalf);
            outside = outside || std::abs(p.x) > arena::Half + 1 || std::abs(p.z) > arena::Half + 1;
        }
        EXPECT_FALSE(inZone) << c.skill << " " << c.seed;
        EXPECT_FALSE(outside) << c.skill << " " << c.seed;
        MyGameManager::CurLevelNum = 0;
    }
}

TEST(BombDriveSkills, TheWeakerHandsGoForTheWrongZoneForgetToThrowAndScoreLessOfTheirThrows) {
    struct Case {
        const char* skill;
        bool wrongZones, forgets;
    };
    std::vector<float> scored;  // share of the bombs let go that score, strongest hand first
    for (const Case& c : {Case{"expert", false, false}, Case{"casual", true, false}, Case{"novice", true, true}}) {
        // The fourth level: two rival zones, mines and movers out.
        Drive d({}, 3);
        DriveAutoPlayer* player = StartDriving(d, c.skill, 2);
        ASSERT_TRUE(player) << c.skill;
        d.w.events().Clear();
        d.w.StepSeconds(50);
        const int thrown = d.w.events().Count("RELEASEBOMB", "PlayerVehicle");
        ASSERT_GT(thrown, 3) << c.skill;
        scored.push_back(static_cast<float>(d.w.events().Count("PointUser")) / static_cast<float>(thrown));
        EXPECT_EQ(player->wrongZones() > 0, c.wrongZones) << c.skill;
        EXPECT_EQ(player->forgotten() > 0, c.forgets) << c.skill;
        MyGameManager::CurLevelNum = 0;
    }
    EXPECT_GE(scored[0], 0.7f);
    EXPECT_GT(scored[0], scored[1]);
    EXPECT_GT(scored[1], scored[2]);
}

TEST(BombDrive, ASecondPlayerSplitsTheScreenAndTheChoiceIsKeptForTheNextLaunch) {
    test::TempDir dir;
    {
        Drive d({.dataDir = dir.path()});
        d.w.Step(3);
        auto& locals = d.setup()->locals;
        EXPECT_FALSE(locals[1].root->activeSelf());
        EXPECT_FLOAT_EQ(locals[0].camera->vehicleCamera->rect.height, 1);
        d.setup()->SetLocalPlayers(2);
        EXPECT_TRUE(locals[1].root->activeSelf());
        EXPECT_TRUE(locals[1].camera->vehicleCamera->isActiveAndEnabled());
        EXPECT_FLOAT_EQ(locals[0].camera->vehicleCamera->rect.y, 0.5f);
        EXPECT_FLOAT_EQ(locals[1].camera->vehicleCamera->rect.height, 0.5f);
        // The first player gives WASD to the second.
        EXPECT_EQ(locals[0].vehicle->accelerate.alternate, Key::None);
    }
    Drive again({.dataDir = dir.path()});
    again.w.Step(3);
    EXPECT_EQ(again.setup()->localPlayers(), 2);
    EXPECT_TRUE(again.setup()->locals[1].root->activeSelf());
    // The switches on the start screen and the level card say so from the first frame.
    std::vector<std::string> captions;
    for (const auto& go : again.w->Objects())
        if (go->name == "PlayersButton") captions.push_back(go->GetComponentInChildren<TextLabel>(true)->text);
    EXPECT_THAT(captions, testing::ElementsAre("2 PLAYERS", "2 PLAYERS"));
}

// Two people at one screen, on a phone held upright and on a wide window: each person's stick sits
// in that person's own half of the split, and a thumb on it drives that person's car only. Alone,
// the stick is back at the lower left and the second one is gone.
TEST(BombDrive, OnASplitScreenEachPersonsStickSitsInTheirOwnHalfAndDrivesTheirOwnCar) {
    for (Vec2 size : {Vec2{540, 1170}, Vec2{1280, 720}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Drive d;
        d.w->GetSystem<DisplaySettings>().SetWindowSize(static_cast<int>(size.x), static_cast<int>(size.y));
        d.w.Step(3);
        d.setup()->SetLocalPlayers(2);
        d.w.Tap(d.w->Find("PlayButton")->GetComponent<RectTransform>()->ScreenRect().center());
        d.w.StepSeconds(1);
        ASSERT_EQ(d.w.events().Count("SectionStart"), 1);
        auto& locals = d.setup()->locals;
        for (size_t i = 0; i < 2; ++i) {
            const Rect view = locals[i].camera->vehicleCamera->rect;
            const Rect half{view.x * size.x, view.y * size.y, view.width * size.x, view.height * size.y};
            ASSERT_TRUE(locals[i].stick->isActiveAndEnabled()) << i;
            const Rect area = locals[i].stick->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_GE(area.y, half.y - 0.5f) << i;
            EXPECT_LE(area.y + area.height, half.y + half.height + 0.5f) << i;
            const Rect base = locals[i].stick->background->ScreenRect();
            EXPECT_TRUE(half.Contains(base.center())) << i;
        }
        // The board names both people, who score for the same side.
        ASSERT_TRUE(locals[1].name->gameObject()->activeInHierarchy());
        EXPECT_EQ(locals[1].name->text, "PLAYER 2");
        EXPECT_EQ(locals[0].name->text, "YOU");
        // A thumb on each stick in turn, then on both at once.
        struct Hold {
            std::vector<size_t> sticks;
        };
        for (const Hold& h : {Hold{{1}}, Hold{{0}}, Hold{{0, 1}}}) {
            for (size_t k = 0; k < h.sticks.size(); ++k)
                d.w->input().QueueTouch(static_cast<int>(10 + k), TouchPhase::Began,
                                        locals[h.sticks[k]].stick->GetComponent<RectTransform>()->ScreenRect().center());
            d.w.StepSeconds(0.5f);
            for (size_t i = 0; i < 2; ++i) {
                const bool held = std::find(h.sticks.begin(), h.sticks.end(), i) != h.sticks.end();
                EXPECT_EQ(locals[i].vehicle->isDragging(), held) << "car " << i << " with " << h.sticks.size() << " thumbs";
            }
            for (size_t k = 0; k < h.sticks.size(); ++k) d.w->input().QueueTouch(static_cast<int>(10 + k), TouchPhase::Ended, {0, 0});
            d.w.StepSeconds(0.5f);
            EXPECT_FALSE(locals[0].vehicle->isDragging());
            EXPECT_FALSE(locals[1].vehicle->isDragging());
        }
        d.setup()->SetLocalPlayers(1);
        d.w.Step();
        EXPECT_FALSE(locals[1].stick->gameObject()->activeInHierarchy());
        EXPECT_FALSE(locals[1].name->gameObject()->activeInHierarchy());
        const Rect alone = locals[0].stick->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(alone.x, 0, 0.5f);
        EXPECT_NEAR(alone.y, 0, 0.5f);
        // Alone, a press anywhere on the road drives, as before.
        d.w.Press({size.x * 0.6f, size.y * 0.4f});
        d.w.StepSeconds(0.3f);
        EXPECT_TRUE(locals[0].vehicle->isDragging());
        d.w.Release();
        d.w.Step();
        MyGameManager::CurLevelNum = 0;
    }
}

// The player's name on the score board, alone and over the second person's on a split screen, on a
// phone and on a desktop window: a name of ordinary length is whole, in smaller letters where it
// needs them and inside its place; only a name too long even for half-size letters is cut.
TEST(BombDrive, TheBoardShowsANameOfOrdinaryLengthWholeInSmallerLetters) {
    struct Case {
        const char* name;
        bool whole;
    };
    for (const Case& c : {Case{"Ann", true}, Case{"Ann Lee", true}, Case{"Christopher", true},
                          Case{"Annabelle Fitzgerald-Montgomery", false}}) {
        test::TempDir data;
        {
            SettingsStore stored(data.path());
            stored.SetString("CurPlayer", c.name);
            stored.Save();
        }
        for (Vec2 size : {Vec2{540, 1170}, Vec2{1280, 720}}) {
            for (int players : {1, 2}) {
                SCOPED_TRACE(testing::Message() << c.name << " " << size.x << "x" << size.y << " " << players << " players");
                Drive d({.dataDir = data.path()});
                d.w->GetSystem<DisplaySettings>().SetWindowSize(static_cast<int>(size.x), static_cast<int>(size.y));
                d.w.Step(3);
                d.setup()->SetLocalPlayers(players);
                d.w.Tap(d.w->Find("PlayButton")->GetComponent<RectTransform>()->ScreenRect().center());
                d.w.StepSeconds(1);
                const TextLabel& name = *d.setup()->locals[0].name;
                const float own = players == 2 ? kSplitNameSize : kNameSize;
                if (c.whole) {
                    EXPECT_EQ(name.text, c.name);
                } else {
                    EXPECT_THAT(name.text, testing::EndsWith("..."));
                    EXPECT_FLOAT_EQ(name.fontSize, own * kNameSmallest) << "cut only at the smallest letters";
                }
                EXPECT_LE(name.fontSize, own);
                if (c.name == std::string("Ann")) {
                    EXPECT_FLOAT_EQ(name.fontSize, own) << "a short name keeps its letters";
                }
                const auto frame = name.GetComponent<RectTransform>()->ComputeFrame();
                EXPECT_LE(TextWidth(name.text, name.fontSize) * frame.scale.x, frame.rect.width + 0.5f) << "inside its place";
                MyGameManager::CurLevelNum = 0;
            }
        }
    }
}

// Each person at a split screen has a JUMP of their own on the right of their own half. A thumb on
// it jumps that person's car only, whatever the other thumbs hold, and is not taken by a stick; a
// thumb on a stick does not keep a JUMP from its own thumb. Alone, the one JUMP is at the lower right
// and jumps the car while another thumb drives.
TEST(BombDrive, EachPersonsJumpSitsInTheirOwnHalfAndAnswersTheirOwnThumb) {
    for (Vec2 size : {Vec2{540, 1170}, Vec2{1280, 720}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Drive d;
        d.w->GetSystem<DisplaySettings>().SetWindowSize(static_cast<int>(size.x), static_cast<int>(size.y));
        d.w.Step(3);
        d.setup()->SetLocalPlayers(2);
        d.w.Tap(d.w->Find("PlayButton")->GetComponent<RectTransform>()->ScreenRect().center());
        d.w.StepSeconds(1.5f);
        ASSERT_EQ(d.w.events().Count("SectionStart"), 1);
        auto& locals = d.setup()->locals;
        // Near the button's left edge: on a narrow screen that is inside the stick's touch area too.
        auto jumpAt = [&](size_t i) {
            const Rect r = locals[i].jump->ScreenRect();
            return Vec2{r.x + r.width * 0.2f, r.center().y};
        };
        for (size_t i = 0; i < 2; ++i) {
            ASSERT_TRUE(locals[i].jump->gameObject()->activeInHierarchy()) << i;
            const Rect view = locals[i].camera->vehicleCamera->rect;
            const Rect half{view.x * size.x, view.y * size.y, view.width * size.x, view.height * size.y};
            const Rect jump = locals[i].jump->ScreenRect();
            EXPECT_TRUE(half.Contains(jump.min()) && half.Contains(jump.max())) << i;
            EXPECT_GT(jump.xMin(), size.x * 0.5f) << i;
            const Rect base = locals[i].stick->background->ScreenRect();
            EXPECT_TRUE(base.xMax() < jump.xMin() || base.yMax() < jump.yMin() || jump.yMax() < base.yMin()) << i;
        }
        auto rising = [&](size_t i) { return locals[i].vehicle->sphere->Velocity().y > 2.f; };
        struct Thumbs {
            std::vector<size_t> sticks;  // the people holding their stick, first
            std::vector<size_t> jumps;   // then the people tapping their JUMP
        };
        for (const Thumbs& t : {Thumbs{{0}, {1}}, Thumbs{{1}, {0}}, Thumbs{{}, {1, 0}}, Thumbs{{0, 1}, {0}}}) {
            SCOPED_TRACE(testing::Message() << t.sticks.size() << " on sticks, " << t.jumps.size() << " on jumps");
            auto& in = d.w->input();
            for (size_t k = 0; k < t.sticks.size(); ++k)
                in.QueueTouch(static_cast<int>(10 + k), TouchPhase::Began,
                              locals[t.sticks[k]].stick->GetComponent<RectTransform>()->ScreenRect().center());
            d.w.StepSeconds(0.3f);
            for (size_t k = 0; k < t.jumps.size(); ++k) in.QueueTouch(static_cast<int>(20 + k), TouchPhase::Began, jumpAt(t.jumps[k]));
            d.w.Step(3);
            for (size_t i = 0; i < 2; ++i) {
                const bool onStick = std::find(t.sticks.begin(), t.sticks.end(), i) != t.sticks.end();
                const bool onJump = std::find(t.jumps.begin(), t.jumps.end(), i) != t.jumps.end();
                EXPECT_EQ(rising(i), onJump) << "car " << i;
                EXPECT_EQ(locals[i].stick->IsHeld(), onStick) << "stick " << i;
                EXPECT_EQ(locals[i].vehicle->isDragging(), onStick) << "car " << i;
            }
            for (size_t k = 0; k < t.sticks.size(); ++k) in.QueueTouch(static_cast<int>(10 + k), TouchPhase::Ended, {0, 0});
            for (size_t k = 0; k < t.jumps.size(); ++k) in.QueueTouch(static_cast<int>(20 + k), TouchPhase::Ended, {0, 0});
            d.w.StepSeconds(2);  // back on the ground
        }

        d.setup()->SetLocalPlayers(1);
        d.w.Step();
        EXPECT_FALSE(locals[1].jump->gameObject()->activeInHierarchy());
        const Rect alone = locals[0].jump->ScreenRect();
        EXPECT_GT(alone.xMin(), size.x * 0.5f);
        EXPECT_LT(alone.yMax(), size.y * 0.5f);
        // One thumb on the road drives, the other taps JUMP.
        auto& in = d.w->input();
        in.QueueTouch(1, TouchPhase::Began, {size.x * 0.5f, size.y * 0.55f});
        d.w.StepSeconds(0.3f);
        in.QueueTouch(2, TouchPhase::Began, jumpAt(0));
        d.w.Step(3);
        EXPECT_TRUE(rising(0));
        EXPECT_TRUE(locals[0].vehicle->isDragging());
        in.QueueTouch(2, TouchPhase::Ended, {0, 0});
        in.QueueTouch(1, TouchPhase::Ended, {0, 0});
        d.w.Step();
        MyGameManager::CurLevelNum = 0;
    }
}

// The laser's mark follows its beam wherever it lands, behind the board, the level badge or a
// button too: the heads-up display is drawn over it, so its letters stay whole.
TEST(BombDrive, TheLasersMarkIsDrawnUnderTheHeadsUpDisplay) {
    Drive d;
    d.w.Step(3);
    d.w.Tap(d.w->Find("PlayButton")->GetComponent<RectTransform>()->ScreenRect().center());
    d.w.StepSeconds(1);
    GameObject* reticle = d.w->Find("LaserReticle");
    ASSERT_NE(reticle, nullptr);
    // The drawing order of the canvas: each piece before its children, the siblings in turn.
    std::vector<GameObject*> order;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        order.push_back(go);
        for (Transform* child : go->transform()->Children()) walk(child->gameObject());
    };
    walk(reticle->transform()->Parent()->gameObject());
    const auto at = [&](const GameObject* go) { return std::find(order.begin(), order.end(), go) - order.begin(); };
    for (const char* piece : {"ScoreBoard", "Level", "LevelCaption", "ClockText", "Clock", "JumpButton", "Hint", "PauseButton"}) {
        SCOPED_TRACE(piece);
        const GameObject* go = nullptr;
        for (GameObject* o : order)
            if (o->name == piece) go = o;
        ASSERT_NE(go, nullptr) << "on the heads-up display";
        EXPECT_LT(at(reticle), at(go)) << "drawn after the mark, over it";
    }
}

TEST(BombDrive, ThePlayerWinsTheFirstLevelByItselfKeepsTheLevelUnderTheDrivesOwnKeyAndLeavesTheSplitChoiceAlone) {
    Drive d;
    d.w.settings().SetInt("MaxPassedLevel", 5);
    d.w.Create("AutoPlayer")->AddComponent<DriveAutoPlayer>();
    d.w.Step(2);
    // A short clock keeps the test quick; the level plays as it would.
    d.setup()->timer->StartTime = 25;
    const bool ended = d.StepUntil([&] { return d.w.events().Count("SectionCompleted", "Player") + d.w.events().Count("GameOver", "Player") > 0; }, 60);
    ASSERT_TRUE(ended);
    EXPECT_EQ(d.w.events().Count("SectionCompleted", "Player"), 1);
    const MyGameManager* gm = MyGameManager::Instance();
    EXPECT_GT(gm->scorePlayer(), gm->scoreEnemy());
    EXPECT_GE(d.w.events().Count("RELEASEBOMB", "PlayerVehicle"), 3);
    d.StepUntil([] { return false; }, 1);
    EXPECT_EQ(d.w.settings().GetInt(MaxPassedLevel_PPK, 0), 1);
    EXPECT_EQ(d.w.settings().GetInt("MaxPassedLevel", 0), 5);
    // On to the next level through the won screen and the level card, which carry the players
    // toggle: the game's own player leaves the person's split choice alone.
    ASSERT_TRUE(d.StepUntil([&] { return d.w.events().Count("SectionStart") >= 2; }, 30));
    EXPECT_EQ(d.setup()->localPlayers(), 1);
    EXPECT_EQ(d.w.settings().GetInt(LocalPlayers_PPK, 1), 1);
    MyGameManager::CurLevelNum = 0;
}

}  // namespace
}  // namespace isle
