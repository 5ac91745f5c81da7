/*
 * Runs a level manager inside small built scenes: a test configures a LevelScene, steps its world,
 * raises named game events and reads back the level number, texts, stored settings and the events
 * that followed. The configuration callback runs while the scene is being built, so stored values
 * and manager fields are in place before the first step. Many outcomes arrive after a delay, and
 * the tests then look shortly before and shortly after it. The current level number is static, so
 * it is read from the class rather than from a scene. The last test leaves the manager aside and
 * checks frame pacing in a bare world.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Screen.h"
#include "framework/FeedbackPlayerSteps.h"
#include "game/core/ForceRenderRate.h"
#include "game/core/LevelScene.h"

namespace isle {
namespace {

using test::LevelScene;
using test::LevelSceneConfig;

// With nothing stored the level index is 0, while the texts shown during play count from one:
// index 0 reads as level "1", on the way from "1" to "2".
TEST(MyGameManager, FirstLaunchStartsAtTheFirstLevel) {
    LevelScene s;
    s.w.Step();
    EXPECT_EQ(MyGameManager::CurLevelNum, 0);
    EXPECT_EQ(s.levelTxt->text, "0");  // levels passed, on the start screen
    EXPECT_TRUE(s.w.Logged("START METHOD --> END"));
    // The default of -1 tells a stored 0 from a missing key, so this holds only if the flag was
    // really written.
    EXPECT_EQ(s.w.settings().GetInt("RELOADLEVEL", -1), 0);

    GameEvent::Trigger("SectionStart");
    s.w.StepSeconds(0.6f);
    EXPECT_EQ(s.levelText->text, "1");
    EXPECT_EQ(s.levelFrom->text, "1");
    EXPECT_EQ(s.levelTo->text, "2");
    EXPECT_EQ(s.playerScore->text, "0");
    EXPECT_EQ(s.enemyScore->text, "0");
    EXPECT_EQ(s.w.events().Count("BossScore"), 1);
}

// Wins level index 4 in one launch and finds index 5 in the next, on the same data folder.
TEST(MyGameManager, AWonLevelIsStoredForTheNextLaunch) {
    // Declared outside the inner block so that the folder outlives the first scene. That scene is
    // gone before the second one opens the same data.
    test::TempDir data;
    {
        // The callback stores 4 before the manager picks its level. One enemy per section means a
        // single fall clears the section, and eight levels leave room for index 5.
        LevelScene s({.levels = 8,
                      .enemiesPerSection = 1,
                      .manager = [](MyGameManager&) { Settings::SetInt("MaxPassedLevel", 4); }},
                     {.dataDir = data.path()});
        s.w.Step();
        ASSERT_EQ(MyGameManager::CurLevelNum, 4);
        GameEvent::Trigger("SectionStart");
        GameEvent::Trigger("RAGDOLLDOWN", "Enemy");  // the section's only enemy falls
        // Completion follows the fall by about a second, so the event is expected just after 1 s.
        // The later waits add up from here: 1.02 + 0.2 + 2.1 = 3.32 s, past the fade-in of the won
        // screen.
        s.w.StepSeconds(1.02f);
        ASSERT_EQ(s.w.events().Count("SectionCompleted", "Player"), 1);
        EXPECT_EQ(MyGameManager::CurLevelNum, 5);
        EXPECT_EQ(s.w.settings().GetInt("MaxPassedLevel"), 5);
        s.w.StepSeconds(0.2f);
        EXPECT_FALSE(s.builder->playerWasDead);
        s.w.StepSeconds(2.1f);
        EXPECT_TRUE(s.wonScreen->activeSelf());  // fades in 2 s after the win was shown
    }
    // No callback stores a level this time, so index 5 can come only from the shared folder.
    LevelScene next({.levels = 8}, {.dataDir = data.path()});
    next.w.Step();
    EXPECT_EQ(MyGameManager::CurLevelNum, 5);
    EXPECT_EQ(next.levelTxt->text, "5");
    EXPECT_TRUE(next.envs[5]->activeSelf());  // the level-start notification built index 5
    GameEvent::Trigger("SectionStart");
    EXPECT_EQ(next.levelText->text, "6");
    EXPECT_EQ(next.levelTo->text, "7");
}

// The value on "SectionCompleted" matters: with "Player" the level number advances and is stored,
// without a value neither happens. The 3 s wait is long enough for a won screen to have appeared.
TEST(MyGameManager, CompletionWithoutThePlayerKeepsTheLevelNumber) {
    LevelScene s({.manager = [](MyGameManager&) { Settings::SetInt("MaxPassedLevel", 2); }});
    s.w.Step();
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("SectionCompleted");
    s.w.StepSeconds(3);
    EXPECT_EQ(MyGameManager::CurLevelNum, 2);
    EXPECT_EQ(s.w.settings().GetInt("MaxPassedLevel"), 2);
    EXPECT_FALSE(s.wonScreen->activeSelf());
}

// A rebuild blocks further rebuild calls until "SectionStart" lifts the block. StartNextLevel
// obeys the same block, so three calls in a row leave one set of events.
TEST(MyGameManager, ARebuildButtonWorksOnceUntilPlayStarts) {
    for (auto press : {&MyGameManager::RestartLevel, &MyGameManager::GoToNextLevel}) {
        LevelScene s;
        s.w.Step();
        // Drops the events raised by the scene's own start, so the exact list below holds just
        // what the presses caused.
        s.w.events().Clear();
        (s.manager->*press)();
        (s.manager->*press)();
        s.manager->StartNextLevel();
        std::vector<std::string> names = s.w.events().Names();
        EXPECT_EQ(names, (std::vector<std::string>{"RESETCAM", "SectionCreated", "SectionPrepare"}));
        EXPECT_EQ(s.w.events().Last("SectionPrepare")->value, "RESTART");

        GameEvent::Trigger("SectionStart");
        (s.manager->*press)();  // play started again: the button works again
        // The record was not cleared in between, so 2 is one rebuild from the first press and one
        // from the press after play started.
        EXPECT_EQ(s.w.events().Count("RESETCAM"), 2);
    }
}

// The start variant raises "SectionStart" itself, which lets the next tap through at once.
TEST(MyGameManager, GoToNextLevelStartRebuildsAndStarts) {
    LevelScene s;
    s.w.Step();
    s.w.events().Clear();
    s.manager->GoToNextLevel_Start();
    // "SectionPrepare" is absent here, unlike in the other rebuild calls. "BossScore" comes last
    // because it is raised in answer to "SectionStart".
    EXPECT_EQ(s.w.events().Names(),
              (std::vector<std::string>{"RESETCAM", "SectionCreated", "SectionStart", "BossScore"}));
    EXPECT_FALSE(s.manager->isPressed());
}

TEST(MyGameManager, RebuildEmptiesThePoolAndShowsTheLevelCard) {
    LevelScene s;
    s.w.Step();
    Ref<GameObject> bot = s.w.Create("Bot");  // a thrower that left its section
    // The bot is not a pooled copy; registering it as an enemy is what lets the rebuild find and
    // destroy it. The step after the restart lets the destruction take effect before the reference
    // is tested.
    s.pool->AddEnemy(bot.Get());
    s.manager->RestartLevel();
    s.w.Step();
    EXPECT_FALSE(bot);
    EXPECT_EQ(s.builder->listSections.size(), 3u);
    s.w.StepSeconds(0.4f);
    EXPECT_FALSE(s.levelScreen->activeSelf());
    s.w.StepSeconds(0.2f);
    EXPECT_TRUE(s.levelScreen->activeSelf());  // after its 0.5 s delay
}

// The first "LASTHOLE" settles the level, with the outcome raised between 0.1 and 0.25 s later. A
// living player completes the section, a dead player gets neither outcome, and an enemy finishing
// first ends the game for the player.
TEST(MyGameManager, TheFirstFinisherDecides) {
    struct Case {
        const char* value;
        bool playerDiedFirst;
        int completed, gameOver;
    };
    for (const Case& c : {Case{"Player", false, 1, 0}, Case{"Player", true, 0, 0}, Case{"Enemy", false, 0, 1}}) {
        SCOPED_TRACE(std::string(c.value) + (c.playerDiedFirst ? ", player dead" : ""));
        LevelScene s;
        s.w.Step();
        GameEvent::Trigger("SectionStart");
        if (c.playerDiedFirst) GameEvent::Trigger("GameOver", "Player");
        // Removes the "GameOver" raised as setup for the dead player, which would otherwise be
        // counted as an outcome.
        s.w.events().Clear();
        GameEvent::Trigger("LASTHOLE", c.value);
        GameEvent::Trigger("LASTHOLE", "Player");  // the second one is ignored
        s.w.StepSeconds(0.1f);
        EXPECT_EQ(s.w.events().Count("SectionCompleted") + s.w.events().Count("GameOver"), 0);
        s.w.StepSeconds(0.15f);
        EXPECT_EQ(s.w.events().Count("SectionCompleted"), c.completed);
        EXPECT_EQ(s.w.events().Count("GameOver", "Player"), c.gameOver);
        if (c.completed) {
            // Finishing first completes the section without naming the player, which is why the
            // level number is still 0 below.
            EXPECT_FALSE(s.w.events().Last("SectionCompleted")->value.has_value());
        }
        EXPECT_EQ(MyGameManager::CurLevelNum, 0);
    }
}

// A win closes the decision, so a later finisher changes nothing until "SectionStart" opens it
// again. The same "LASTHOLE" is ignored in the first half and loses the level in the second.
TEST(MyGameManager, AnOpponentFinishingAfterTheWinDoesNotLoseIt) {
    LevelScene s({.enemiesPerSection = 1});
    s.w.Step();
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("RAGDOLLDOWN", "Enemy");
    s.w.StepSeconds(1.1f);
    ASSERT_EQ(s.w.events().Count("SectionCompleted", "Player"), 1);
    GameEvent::Trigger("LASTHOLE", "Opponent");  // its run was under way when the level was won
    s.w.StepSeconds(1.5f);
    EXPECT_EQ(s.w.events().Count("GameOver"), 0);
    EXPECT_FALSE(s.builder->playerWasDead);
    EXPECT_EQ(MyGameManager::CurLevelNum, 1);
    // The next level decides afresh.
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("LASTHOLE", "Opponent");
    s.w.StepSeconds(0.3f);
    EXPECT_EQ(s.w.events().Count("GameOver", "Player"), 1);
}

// The last enemy falls to a weapon still in the air after the level was lost: it stays lost.
TEST(MyGameManager, AnEnemyFallingAfterTheLossDoesNotWinTheLevel) {
    LevelScene s({.enemiesPerSection = 1});
    s.w.Step();
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("LASTHOLE", "Opponent");
    s.w.StepSeconds(0.3f);
    ASSERT_EQ(s.w.events().Count("GameOver", "Player"), 1);
    GameEvent::Trigger("RAGDOLLDOWN", "Enemy");
    // Outlasts the second between a fall and its completion plus the 2 s before the won screen, so
    // a wrongly granted win would show by now.
    s.w.StepSeconds(3.5f);
    EXPECT_EQ(MyGameManager::CurLevelNum, 0);
    EXPECT_EQ(s.w.settings().GetInt("MaxPassedLevel", 0), 0);
    EXPECT_TRUE(s.builder->playerWasDead);  // the retry keeps the layout
    EXPECT_FALSE(s.wonScreen->activeSelf());
}

TEST(MyGameManager, FeedbacksPlayOnRebuildAndWin) {
    LevelScene s({.manager = [&](MyGameManager& m) {
        // The scene variable is still under construction when this callback runs, so the world has
        // to be reached through World::Require().
        GameObject* fx = World::Require().CreateObject("Effects");
        m.LoadLevelFeedBack = fx->AddComponent<FeedbackPlayer>();
        m.LoadLevelFeedBack->AddStep<FeedbackSound>([](auto& f) { f.Clip = "Whoosh"; });
        m.LevelWonFeedBack = fx->AddComponent<FeedbackPlayer>();
        m.LevelWonFeedBack->AddStep<FeedbackSound>([](auto& f) { f.Clip = "Fanfare"; });
    }});
    s.w.Step();
    auto& sounds = s.w->GetSystem<SoundRequests>();
    s.manager->RestartLevel();
    EXPECT_EQ(sounds.Count("Whoosh"), 1);
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("SectionCompleted", "Player");
    // The rebuild sound is requested within the call itself, but the win sound waits for the won
    // screen, so right after the event its count must still be 0.
    EXPECT_EQ(sounds.Count("Fanfare"), 0);
    s.w.StepSeconds(0.25f);  // played with the won screen, 0.2 s after the win
    EXPECT_EQ(sounds.Count("Fanfare"), 1);
}

// No "SectionStart" is raised first, so the loss does not depend on play having begun. It falls
// between 0.9 and 1.1 s after the call.
TEST(MyGameManager, CheckIfLevelSolvedLosesTheLevelASecondLater) {
    LevelScene s;
    s.w.Step();
    s.manager->CheckIfLevelSolved();
    s.w.StepSeconds(0.9f);
    EXPECT_EQ(s.w.events().Count("GameOver"), 0);
    s.w.StepSeconds(0.2f);
    EXPECT_EQ(s.w.events().Count("GameOver", "Player"), 1);
    EXPECT_TRUE(s.builder->playerWasDead);
}

TEST(MyGameManager, OnlyThePlayersGameOverShowsTheDeathScreen) {
    LevelScene s;
    s.w.Step();
    s.w.StepSeconds(0.6f);  // the death screen faded out at the first frame
    ASSERT_FALSE(s.deathScreen->activeSelf());
    GameEvent::Trigger("GameOver", "Runner2");
    GameEvent::Trigger("GameOver");
    // Longer than the roughly one second the death screen takes after the player's own "GameOver",
    // so its absence here shows that the other two events were ignored rather than still pending.
    s.w.StepSeconds(1.5f);
    EXPECT_FALSE(s.deathScreen->activeSelf());
    EXPECT_FALSE(s.builder->playerWasDead);
    EXPECT_FALSE(s.w.Logged("GAME OVER"));

    GameEvent::Trigger("GameOver", "Player");
    // The log line and both death flags are set during the event; the screen alone is delayed.
    EXPECT_TRUE(s.w.Logged("GAME OVER"));
    EXPECT_TRUE(s.builder->playerWasDead);
    EXPECT_TRUE(s.manager->isPlayerDead());
    s.w.StepSeconds(0.9f);
    EXPECT_FALSE(s.deathScreen->activeSelf());
    s.w.StepSeconds(0.2f);
    EXPECT_TRUE(s.deathScreen->activeSelf());
}

// The two player events add 1 and 3, and 4 of the 10 needed fills the bar to 0.4. The score and
// bar change at once, while the score text is read after a wait. A new "SectionStart" sets the
// score back to 0.
TEST(MyGameManager, PointsRaiseTheScoreAndThePlayersBar) {
    LevelScene s;
    s.w.Step();
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("PointUser");
    GameEvent::Trigger("3PointUser");
    GameEvent::Trigger("PointEnemy");  // nobody scores for that
    EXPECT_EQ(s.manager->scorePlayer(), 4);
    EXPECT_FLOAT_EQ(s.playerBar->BarProgress, 0.4f);
    EXPECT_EQ(s.gui->ProgressLabel("Player1")->text, "4 / 10");
    s.w.StepSeconds(0.6f);
    EXPECT_EQ(s.playerScore->text, "4");
    GameEvent::Trigger("SectionStart");
    EXPECT_EQ(s.manager->scorePlayer(), 0);
}

// Erasing happens while the scene is built, before the level is chosen, so the stored 3 is lost
// and the level is 0 without a single step.
TEST(MyGameManager, BossFightAndErasedProgressAreLogged) {
    LevelScene s({.manager = [](MyGameManager& m) {
        Settings::SetInt("MaxPassedLevel", 3);
        m.DeletePlayerPrefs = true;
    }});
    EXPECT_TRUE(s.w.Logged("DELETE PLAYERPREFS"));
    EXPECT_EQ(MyGameManager::CurLevelNum, 0);
    EXPECT_FALSE(s.w.settings().HasKey("MaxPassedLevel"));
    GameEvent::Trigger("BOSSFIGHT");
    EXPECT_TRUE(s.w.Logged("BOSSFIGHT!!!!"));
}

TEST(MyGameManager, EnemiesInCurSectionReadsTheBuildersCount) {
    LevelScene s;
    s.w.Step();
    // Pairs of section number and enemy count: section 0 still has two enemies and section 1 has
    // none. A section number without an entry is answered with false as well.
    s.builder->EnemiesPerSecion = {{0, 2}, {1, 0}};
    EXPECT_TRUE(s.manager->EnemiesInCurSection());
    s.builder->CurSectionNum = 1;
    EXPECT_FALSE(s.manager->EnemiesInCurSection());
    s.builder->CurSectionNum = 7;  // past the last section
    EXPECT_FALSE(s.manager->EnemiesInCurSection());
}

TEST(MyGameManager, DeviceSettingsAtStart) {
    LevelScene s({.manager = [](MyGameManager& m) { m.TargetFrameRate = 120; }});
    // Set after the scene is built but before its first step, which is when the manager reads it.
    // The test fixes the result at 512 and 4096 and leaves open where between them the limit lies.
    SystemInfo::SetGraphicsMemorySize(512);
    s.w.Step();
    EXPECT_EQ(QualitySettings::shadowDistance(), 0.f);  // a weak device draws no shadows
    EXPECT_EQ(QualitySettings::vSyncCount(), 1);
    EXPECT_EQ(QualitySettings::maxQueuedFrames(), 1);
    EXPECT_EQ(Application::targetFrameRate(), 120);
    EXPECT_EQ(Time::CaptureFramerate(), 60);

    LevelScene strong;
    SystemInfo::SetGraphicsMemorySize(4096);
    strong.w.Step();
    EXPECT_GT(QualitySettings::shadowDistance(), 0.f);
}

TEST(MyGameManager, CustomResolutionKeepsTheAspectRatio) {
    struct Case {
        int screenW, screenH;
        float scaleDown;
        int designW, designH;
        int wantW, wantH;
        bool skip;
        Rect viewport;
    };
    // The screen's aspect ratio divided by the requested one: 0.5625 / 0.45 = 1.25. The picture
    // then fills 1 / 1.25 = 0.8 of the width, leaving a bar of 0.1 on each side.
    const float tall = (1080.f / 1920.f) / (720.f / 1600.f);
    for (const Case& c : {
             // A scale-down factor takes the size from the screen: 1080 / 1.5 = 720 and 2340 / 1.5
             // = 1560. The ratio is unchanged, so the viewport is the full screen. With a factor
             // of 0, as in the next case, the given width and height are used instead.
             Case{1080, 2340, 1.5f, 0, 0, 720, 1560, true, Rect(0, 0, 1, 1)},
             // The screen is wider than the requested size: bars at the sides.
             Case{1080, 1920, 0, 720, 1600, 720, 1600, false, Rect((1 - 1 / tall) / 2, 0, 1 / tall, 1)},
         }) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        LevelScene s({.manager = [&](MyGameManager& m) {
            auto& display = World::Require().GetSystem<DisplaySettings>();
            display.width = c.screenW;
            display.height = c.screenH;
            m.SetCustomResolution = true;
            m.scaleDownFactor = c.scaleDown;
            m.width = c.designW;
            m.height = c.designH;
        }});
        GameObject* cam = s.w.Create("Camera");
        cam->tag = "MainCamera";
        // Starts from an odd rectangle, so even the full-screen case proves that the viewport was
        // written and not merely left alone.
        Camera* camera = cam->AddComponent<Camera>([](Camera& k) { k.rect = Rect(0.1f, 0.1f, 0.5f, 0.5f); });
        s.w.Step(4);
        EXPECT_EQ(s.manager->width, c.wantW);
        EXPECT_EQ(s.manager->height, c.wantH);
        EXPECT_EQ(Screen::Width(), c.wantW);
        EXPECT_EQ(Screen::Height(), c.wantH);
        EXPECT_EQ(s.manager->skipsOthers(), c.skip);
        EXPECT_EQ(s.w.Logged("Skip Others"), c.skip);
        EXPECT_NEAR(camera->rect.x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(camera->rect.y, c.viewport.y, 1e-5f);
        EXPECT_NEAR(camera->rect.width, c.viewport.width, 1e-5f);
        EXPECT_NEAR(camera->rect.height, c.viewport.height, 1e-5f);
        EXPECT_TRUE(s.w.Logged("New Resolutio: W: " + std::to_string(c.wantW) + " H: " + std::to_string(c.wantH)));
    }
}

// A stored 1 leaves the screen at 1080 wide, where a factor of 2 would have made it 540. The flag
// is then put back to 0, so it does not carry over to the following start.
TEST(MyGameManager, AReloadFlagSkipsTheCustomResolutionOnce) {
    LevelScene s({.manager = [](MyGameManager& m) {
        Settings::SetInt("RELOADLEVEL", 1);
        m.SetCustomResolution = true;
        m.scaleDownFactor = 2;
    }});
    s.w.Step(4);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(s.w.settings().GetInt("RELOADLEVEL", -1), 0);
}

TEST(ForceRenderRate, TakesOverTheFramePacing) {
    test::TestWorld w;
    QualitySettings::SetVSyncCount(1);
    // A rate of 2000 means half a millisecond a frame, which keeps the paced steps short. Vertical
    // sync was switched on just before, so finding 0 afterwards shows that the component turned it
    // off.
    auto* pacer = w.Create("Pacer")->AddComponent<ForceRenderRate>([](ForceRenderRate& f) { f.Rate = 2000; });
    w.Step(3);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(Application::targetFrameRate(), 9999);
    EXPECT_EQ(pacer->pacedFrames(), 3);
    pacer->Rate = 0;  // no rate: frames go unpaced rather than waiting forever
    w.Step(2);
    // Still 3 after two more steps: unpaced frames are not counted.
    EXPECT_EQ(pacer->pacedFrames(), 3);
}

}  // namespace
}  // namespace isle
