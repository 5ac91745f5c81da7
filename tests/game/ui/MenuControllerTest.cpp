// The menu layer: panels fading in and out along their chains, the display's labels and slider,
// the level-passed menu, the fever row and the combo labels.

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "game/ui/MenuController.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

// Keeps a panel's object beside its canvas group, because the tests check the two separately:
// during a fade the object is active while its alpha is still below 1.
struct Panel {
    GameObject* go;
    CanvasGroup* grp;
};

// A MenuController with its panels wired up and only the start menu showing. Most tests start from
// this state and advance the clock to fixed points of a fade.
struct MenuScene {
    test::TestWorld w;
    MenuController* menu;
    Panel start, hud, passed, character, settings, loading, boss;
    TextLabel* passedInfo;

    // Sets the active flag and the alpha together, so a panel starts either fully shown or fully
    // hidden, as a finished fade would leave it.
    Panel MakePanel(const char* name, bool on) {
        GameObject* go = w.Create(name);
        auto* grp = go->AddComponent<CanvasGroup>();
        grp->alpha = on ? 1.f : 0.f;
        go->SetActive(on);
        return {go, grp};
    }

    MenuScene() {
        start = MakePanel("StartMenu", true);
        hud = MakePanel("HUD", false);
        passed = MakePanel("LevelPassed", false);
        character = MakePanel("Character", false);
        settings = MakePanel("Settings", false);
        loading = MakePanel("Loading", false);
        boss = MakePanel("Boss", false);
        passedInfo = w.Create("PassedInfo")->AddComponent<TextLabel>();
        menu = w.Create("Menu")->AddComponent<MenuController>([&](MenuController& m) {
            m.startMenu = start.go;
            m.startCanvasGrp = start.grp;
            m.hudMenu = hud.go;
            m.hudMenuCanvasGrp = hud.grp;
            m.levelPassedMenu = passed.go;
            m.levelPassedCanvasGrp = passed.grp;
            m.levelPassedInfo = passedInfo;
            m.CharacterPanel = character.go;
            m.CharacterCanvasGrp = character.grp;
            m.SettingsPanel = settings.go;
            m.SettingsCanvasGrp = settings.grp;
            m.LoadingCanvas = loading.go;
            m.LoadingCanvGrp = loading.grp;
        });
        w.Step();
    }
};

// HUDMenuShow is called while the start menu is still up and must stay pending, not fail or show
// over it. Once HideStartMenu runs, the start menu is about half faded at 0.15 s; by 0.35 s it is
// off and the display has begun its own fade, which is complete by 0.9 s.
TEST(MenuController, TheDisplayWaitsForTheStartMenuToFadeOut) {
    MenuScene s;
    EXPECT_EQ(MenuController::Instance(), s.menu);
    s.menu->HUDMenuShow();
    s.w.StepSeconds(1);
    EXPECT_FALSE(s.hud.go->activeSelf());

    s.menu->HideStartMenu();
    s.w.StepSeconds(0.15f);
    EXPECT_NEAR(s.start.grp->alpha, 0.5f, 0.1f);
    EXPECT_FALSE(s.hud.go->activeSelf());
    s.w.StepSeconds(0.2f);
    EXPECT_FALSE(s.start.go->activeSelf());
    EXPECT_TRUE(s.hud.go->activeSelf());
    EXPECT_LT(s.hud.grp->alpha, 0.5f);
    s.w.StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(s.hud.grp->alpha, 1.f);
}

TEST(MenuController, LevelPassedMenuShowsTheLevelThenGivesTheDisplayBack) {
    MenuScene s;
    // Puts the scene into play by hand, without running the fades, so that the timings below count
    // from ShowLevelPassMenu alone.
    s.start.go->SetActive(false);
    s.hud.go->SetActive(true);
    s.hud.grp->alpha = 1;
    s.menu->ShowLevelPassMenu(5, true);
    EXPECT_EQ(s.passedInfo->text, "LEVEL 5");
    s.w.StepSeconds(0.25f);  // both 0.2 s fades are over
    EXPECT_FALSE(s.hud.go->activeSelf());
    EXPECT_TRUE(s.passed.go->activeSelf());
    EXPECT_FLOAT_EQ(s.passed.grp->alpha, 1.f);
    s.w.StepSeconds(0.9f);  // the 1 s wait
    EXPECT_FLOAT_EQ(s.passed.grp->alpha, 1.f);
    // The clock is now at 1.75 s: the menu has left its wait and is half way through a fade of
    // about a second. The display must stay off until that fade ends, and is seen on at 2.35 s and
    // whole at 2.95 s.
    s.w.StepSeconds(0.6f);
    EXPECT_NEAR(s.passed.grp->alpha, 0.5f, 0.1f);
    EXPECT_FALSE(s.hud.go->activeSelf());
    s.w.StepSeconds(0.6f);
    EXPECT_FALSE(s.passed.go->activeSelf());
    EXPECT_TRUE(s.hud.go->activeSelf());
    s.w.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(s.hud.grp->alpha, 1.f);
}

// The two kinds of panel differ: the character panel replaces the start menu and brings it back on
// closing, while the settings lie over a start menu that stays active throughout.
TEST(MenuController, CharacterAndSettingsPanelsComeBackToTheStartMenu) {
    MenuScene s;
    s.menu->ShowCharacterHideStart();
    s.w.StepSeconds(0.9f);
    EXPECT_FALSE(s.start.go->activeSelf());
    EXPECT_TRUE(s.character.go->activeSelf());
    EXPECT_FLOAT_EQ(s.character.grp->alpha, 1.f);
    s.menu->HideCharacterShowStart();
    // Checked soon after closing: the character panel is already off and the start menu on again,
    // though its fade-in gets another 1.3 s before the alpha is read.
    s.w.StepSeconds(0.35f);
    EXPECT_FALSE(s.character.go->activeSelf());
    EXPECT_TRUE(s.start.go->activeSelf());
    s.w.StepSeconds(1.3f);
    EXPECT_FLOAT_EQ(s.start.grp->alpha, 1.f);

    s.menu->ShowSettingsMenu();  // over the start menu, which stays
    s.w.StepSeconds(0.6f);
    EXPECT_TRUE(s.settings.go->activeSelf());
    EXPECT_TRUE(s.start.go->activeSelf());
    s.menu->HideSettingsMenu();
    s.w.StepSeconds(0.35f);
    EXPECT_FALSE(s.settings.go->activeSelf());
}

// Closing the settings has to look at the start menu's state. If it is still showing it must be
// left untouched; if it has been hidden it must be faded in again. Both rows end with the same
// whole start menu, so the path there has to be watched too.
TEST(MenuController, ClosingTheSettingsLeavesTheStartMenuWholeUnlessItWasTakenAway) {
    struct Case {
        const char* what;
        bool startTakenAway;  // hidden by something else while the settings were up
    };
    for (const Case c : {Case{"start menu stayed under the settings", false}, Case{"start menu hidden meanwhile", true}}) {
        SCOPED_TRACE(c.what);
        MenuScene s;
        s.w.StepSeconds(1.5f);
        // Stops the test if the start menu is not whole to begin with, since a lower alpha here
        // would spoil the lowest value measured below.
        ASSERT_FLOAT_EQ(s.start.grp->alpha, 1.f);
        s.menu->ShowSettingsMenu();
        s.w.StepSeconds(0.6f);
        if (c.startTakenAway) {
            // Flag and alpha are both changed, to match a panel that has finished fading out; with
            // the alpha left at 1 there would be no fade-in to see.
            s.start.go->SetActive(false);
            s.start.grp->alpha = 0;
        }
        s.menu->HideSettingsMenu();
        // Samples the alpha in each of 120 frames, two seconds, and keeps the smallest. A brief
        // dip back to zero would be over by the end and escape the final checks.
        float lowest = 1;
        for (int frame = 0; frame < 60 * 2; ++frame) {
            s.w.Step();
            lowest = std::min(lowest, s.start.grp->alpha);
            if (!c.startTakenAway) {
                EXPECT_TRUE(s.start.go->activeSelf()) << "frame " << frame;
            }
        }
        EXPECT_FALSE(s.settings.go->activeSelf());
        EXPECT_TRUE(s.start.go->activeSelf());
        EXPECT_FLOAT_EQ(s.start.grp->alpha, 1.f);
        if (c.startTakenAway) EXPECT_LT(lowest, 0.2f);  // faded in from hidden
        else EXPECT_FLOAT_EQ(lowest, 1.f);              // never blinked
    }
}

// The choice of false is only logged, and a frame later the loading screen is still off. The
// choice of true is also kept in goToNextLevel and fades the loading screen in. The logged text is
// matched as it is spelled in the code.
TEST(MenuController, NextLevelChoiceIsLoggedAndShowsTheLoadingScreen) {
    MenuScene s;
    s.menu->SetGotToNextLevel(false);
    EXPECT_TRUE(s.w.Logged("PRessed next Level: False"));
    s.w.Step();
    EXPECT_FALSE(s.loading.go->activeSelf());
    s.menu->SetGotToNextLevel(true);
    EXPECT_TRUE(s.w.Logged("PRessed next Level: True"));
    EXPECT_TRUE(s.menu->goToNextLevel);
    s.w.StepSeconds(0.3f);
    EXPECT_TRUE(s.loading.go->activeSelf());
    EXPECT_FLOAT_EQ(s.loading.grp->alpha, 1.f);
    s.menu->HideLoadingScr();
    s.w.StepSeconds(0.6f);
    EXPECT_FALSE(s.loading.go->activeSelf());
}

TEST(MenuController, LabelsAndLevelProgress) {
    MenuScene s;
    // The labels are attached after the scene's first frame, so the controller has to read these
    // fields when a setter is called, not gather them at start.
    auto label = [&](const char* n) { return s.w.Create(n)->AddComponent<TextLabel>(); };
    s.menu->totalScore = label("Total");
    s.menu->curLevel = label("CurLevel");
    s.menu->hudLevel = label("HudLevel");
    s.menu->floorLevelTxt = label("Floor");
    s.menu->hudFromLevel = label("From");
    s.menu->hudToLevel = label("To");
    s.menu->hudScore = label("Score");
    s.menu->hudLevelProgress = s.w.Create("Progress")->AddComponent<Slider>();

    s.menu->SetTotalScoreStart(120);
    s.menu->SetStartLevel(3);
    // One call feeds four labels: the level itself goes to the display, the floor and the left end
    // of the progress bar, and the level after it to the right end, so 7 gives 7 and 8.
    s.menu->HUDSetLevel(7);
    EXPECT_EQ(s.menu->totalScore->text, "TOTAL\n 120");
    EXPECT_EQ(s.menu->curLevel->text, "LEVEL 3");
    EXPECT_EQ(s.menu->hudLevel->text, "Level 7");
    EXPECT_EQ(s.menu->floorLevelTxt->text, "Level 7");
    EXPECT_EQ(s.menu->hudFromLevel->text, "7");
    EXPECT_EQ(s.menu->hudToLevel->text, "8");

    // The flag chooses between adding and setting. With false, 2 and 2 add up to 4; with true, 9
    // replaces the 4. Adding it instead would pass the maximum of 10, so the result of 9 tells the
    // two apart.
    s.menu->HUDSetLevelProgressMax(10);
    s.menu->HUDUpdateLevelProgress(2, false);
    s.menu->HUDUpdateLevelProgress(2, false);
    EXPECT_FLOAT_EQ(s.menu->hudLevelProgress->value(), 4.f);
    s.menu->HUDUpdateLevelProgress(9, true);
    EXPECT_FLOAT_EQ(s.menu->hudLevelProgress->value(), 9.f);

    s.menu->UpdateHudScore(42);
    EXPECT_EQ(s.menu->hudScore->text, "42");
    // By 0.3 s the score label must be back at its normal size, so that repeated score changes do
    // not leave it enlarged.
    s.w.StepSeconds(0.3f);
    Vec3 scale = s.menu->hudScore->transform()->LocalScale();
    EXPECT_FLOAT_EQ(scale.x, 1.f);
}

// A listener added in one scene is gone with it: the next scene's fever does not call it.
TEST(MenuController, TheFeverNotificationOfASceneLeftIsNotRaisedByTheNext) {
    int reachedInLeftScene = 0;
    {
        // The inner block destroys the first scene before the next is built. The listener captures
        // a counter declared outside the block, so a late call would be counted rather than touch
        // a dead variable.
        MenuScene left;
        MenuController::OnFeverReached().AddListener([&] { ++reachedInLeftScene; });
    }
    MenuScene next;
    for (int i = 0; i < 3; ++i) next.menu->feverProgress.push_back(next.w.Create("Mark" + std::to_string(i)));
    // The marks start switched off, so each UpdateFever has one left to switch on and the third
    // call completes the row.
    for (auto& mark : next.menu->feverProgress) mark->SetActive(false);
    int reached = 0;
    // Added after the next scene exists, so it belongs to that scene. It shows that the
    // notification was really raised, without which the zero for the old listener would prove
    // nothing.
    MenuController::OnFeverReached().AddListener([&] { ++reached; });
    for (int i = 0; i < 3; ++i) next.menu->UpdateFever();
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(reachedInLeftScene, 0);
}

// Four calls on three marks: the third raises the notification, and the fourth finds the row full
// and must not raise it again.
TEST(MenuController, ThirdFeverMarkRaisesTheNotificationOnce) {
    MenuScene s;
    for (int i = 0; i < 3; ++i) {
        GameObject* mark = s.w.Create("Mark" + std::to_string(i));
        mark->SetActive(false);
        s.menu->feverProgress.push_back(mark);
    }
    int reached = 0;
    auto id = MenuController::OnFeverReached().AddListener([&] { ++reached; });
    for (int i = 0; i < 4; ++i) s.menu->UpdateFever();
    // The notification is reached through the class, not the scene, and the listener holds a
    // reference to a local counter, so it is removed as soon as the calls are done.
    MenuController::OnFeverReached().RemoveListener(id);
    EXPECT_EQ(reached, 1);
    for (auto& mark : s.menu->feverProgress) EXPECT_TRUE(mark->activeSelf());

    // DisableFever is a routine and does its work only when started on the controller. After its
    // 0.5 s delay it must clear both the marks and numOfActive, or the next fever would start part
    // way.
    s.menu->StartRoutine(s.menu->DisableFever(0.5f));
    s.w.StepSeconds(0.6f);
    EXPECT_EQ(s.menu->numOfActive, 0);
    for (auto& mark : s.menu->feverProgress) EXPECT_FALSE(mark->activeSelf());
}

// An empty text means the template's own. Going from "" to "PERFECT" and back to "" on the one
// reused label shows that the template text is restored, not whatever the label last carried.
TEST(MenuController, ComboLabelKeepsTheTemplateTextWhenGivenNoneAndGoesAway) {
    MenuScene s;
    s.menu->ComboBoxPanel = s.w.Create("ComboBox");
    s.menu->prebafComboTxt = MakePrefab("Combo", [](GameObject& root) {
        root.AddComponent<TextLabel>()->SetText("NICE!");
        // The depth of 5 is there to be found again below: scattering the label changes x and y
        // but must keep the template's z.
        root.transform()->SetLocalPosition({0, 0, 5});
    });
    // The last row shows the label again after it carried another text.
    for (const char* text : {"", "PERFECT", ""}) {
        s.menu->ShowCombo(text, 10);
        Transform* box = s.menu->ComboBoxPanel->transform();
        ASSERT_EQ(box->ChildCount(), 1);
        Transform* combo = box->GetChild(0);
        EXPECT_TRUE(combo->gameObject()->activeSelf());
        EXPECT_EQ(combo->gameObject()->GetComponent<TextLabel>()->text, *text ? text : "NICE!");
        Vec3 p = combo->LocalPosition();
        // The position is random, so only its range is checked: x from -120 up to but not
        // including 120, and y likewise with 220.
        EXPECT_GE(p.x, -120);
        EXPECT_LT(p.x, 120);
        EXPECT_GE(p.y, -220);
        EXPECT_LT(p.y, 220);
        EXPECT_FLOAT_EQ(p.z, 5);
        s.w.StepSeconds(0.6f);
        EXPECT_FALSE(combo->gameObject()->activeSelf());
    }
}

// Each combo comes one frame after the last, long before a label would go away by itself, so the
// reuse of a label still on show is tested here as well as reuse after it has gone.
TEST(MenuController, ABurstOfCombosShowsOneLabelAtATimeTheNewestAndMakesNoMore) {
    MenuScene s;
    s.menu->ComboBoxPanel = s.w.Create("ComboBox");
    s.menu->prebafComboTxt = MakePrefab("Combo", [](GameObject& root) { root.AddComponent<TextLabel>(); });
    Transform* box = s.menu->ComboBoxPanel->transform();
    // Collects the texts of the active labels only, since a label that has gone away stays under
    // the box switched off.
    auto shown = [&] {
        std::vector<std::string> on;
        for (Transform* c : box->Children())
            if (c->gameObject()->activeSelf()) on.push_back(c->gameObject()->GetComponent<TextLabel>()->text);
        return on;
    };
    for (int burst = 0; burst < 3; ++burst) {
        for (int i = 0; i < 3; ++i) {
            s.menu->ShowCombo("COMBO x" + std::to_string(i + 2), 1);
            s.w.Step();
            // One at a time: the newer label takes the older one's place rather than piling on it.
            EXPECT_EQ(shown(), std::vector<std::string>{"COMBO x" + std::to_string(i + 2)});
        }
        EXPECT_EQ(box->ChildCount(), 1);  // the same label every combo and every burst
        // Measured from the newest combo. After this pause the label is hidden, so the next burst
        // has to switch it on again.
        s.w.StepSeconds(0.6f);
        EXPECT_TRUE(shown().empty());
    }
}

// Labels are scattered at random, yet drawing those positions from the game's generator would
// shift what the game draws next, and play would depend on how many combos were shown.
TEST(MenuController, ComboLabelsLeaveTheGamesRandomNumbersAlone) {
    // The same seed, with and without labels shown: the game's numbers afterwards are the same.
    auto play = [](bool withCombos) {
        MenuScene s;
        s.menu->ComboBoxPanel = s.w.Create("ComboBox");
        s.menu->prebafComboTxt = MakePrefab("Combo", [](GameObject& root) { root.AddComponent<TextLabel>(); });
        std::vector<Vec3> placed;
        for (int i = 0; i < 4; ++i) {
            if (withCombos) {
                s.menu->ShowCombo("COMBO x" + std::to_string(i + 2), 1);
                placed.push_back(s.menu->ComboBoxPanel->transform()->GetChild(0)->LocalPosition());
            }
            // Both runs wait the same time, with or without a label, so the labels are the only
            // difference between them.
            s.w.StepSeconds(0.6f);
        }
        std::vector<int> drawn;
        // Eight draws from a wide range make a chance match between two shifted sequences very
        // unlikely.
        for (int i = 0; i < 8; ++i) drawn.push_back(Random::Range(0, 1000000));
        return std::pair{drawn, placed};
    };
    const auto [without, none] = play(false);
    const auto [with, placed] = play(true);
    EXPECT_EQ(with, without);
    // Stops the test before the indexing below if a position is missing.
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_NE(placed[0], placed[1]);  // still scattered
}

}  // namespace
}  // namespace isle
