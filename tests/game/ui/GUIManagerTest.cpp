#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "framework/LevelManager.h"
#include "game/core/LevelScene.h"
#include "game/ui/FadeOutScreenButton.h"
#include "game/ui/FadeOutScreenLevel.h"

namespace isle {
namespace {

using test::LevelScene;

// The screens manager alone, with a bar of each kind, a panel with and one without a canvas group.
struct Screens {
    test::TestWorld w;
    GUIManager* gui;
    ProgressBarWidget* bar;
    TextLabel* barLabel;
    TextLabel* coins;
    TextLabel* levelScore;
    GameObject* faded;  // with a canvas group
    GameObject* plain;  // without

    explicit Screens(test::TestWorldOptions o = {}) : w(o) {
        bar = w.Create("Bar")->AddComponent<ProgressBarWidget>([](auto& b) { b.PlayerID = "Player1"; });
        barLabel = w.Create("Value", bar->transform())->AddComponent<TextLabel>();
        coins = w.Create("Coins")->AddComponent<TextLabel>();
        levelScore = w.Create("LevelScore")->AddComponent<TextLabel>([](auto& l) { l.worldSpace = true; });
        faded = w.Create("Death");
        faded->AddComponent<CanvasGroup>();
        plain = w.Create("Won");
        gui = w.Create("GUI")->AddComponent<GUIManager>([&](GUIManager& g) {
            g.HealthBars = {bar, nullptr};
            g.coinsValue = coins;
            g.LevelScore = levelScore;
            g.DeathScreen = faded;
            g.CanvasWonScreen = plain;
        });
    }
    float alpha() const { return faded->GetComponent<CanvasGroup>()->alpha; }
};

TEST(GUIManager, HealthBarsIgnoreAValueAboveTheirMaximum) {
    Screens s;
    s.w.Step();
    s.gui->UpdateHealthBar(12, 0, 10, "Player1");
    EXPECT_EQ(s.bar->BarProgress, 0.f);
    EXPECT_EQ(s.barLabel->text, "");
    s.gui->UpdateHealthBar(10, 0, 10, "Player1");
    EXPECT_EQ(s.bar->BarProgress, 1.f);
    EXPECT_EQ(s.barLabel->text, "10 / 10");
    s.gui->UpdateHealthBar(12.5f, 0, 40, "Player1");
    EXPECT_EQ(s.barLabel->text, "12.5 / 40");
    s.gui->UpdateHealthBar(3, 0, 10, "Level");  // another player's bar
    EXPECT_EQ(s.barLabel->text, "12.5 / 40");

    s.bar->gameObject()->SetActive(false);
    s.gui->UpdateHealthBar(3, 0, 10, "Player1");
    EXPECT_EQ(s.barLabel->text, "12.5 / 40");  // an inactive bar keeps bar and label
    EXPECT_FLOAT_EQ(s.bar->BarProgress, 12.5f / 40);
}

TEST(GUIManager, LevelScoreTakesWholeNumbersOnly) {
    struct Case {
        const char* text;
        const char* shownAtOnce;  // null: scrambles towards the text
        int kept;
    };
    for (const Case& c : {Case{"0", "0", 0}, Case{"-5", "0", 0}, Case{"12", nullptr, 12}}) {
        SCOPED_TRACE(c.text);
        Screens s;
        s.w.Step();
        s.gui->SetLevelScore(c.text);
        EXPECT_EQ(s.gui->levelScore(), c.kept);
        if (c.shownAtOnce) {
            EXPECT_EQ(s.gui->GetLevelScore(), c.shownAtOnce);
        } else {
            s.w.StepSeconds(0.3f);
            EXPECT_NE(s.gui->GetLevelScore(), "12");
            s.w.StepSeconds(0.45f);
            EXPECT_EQ(s.gui->GetLevelScore(), "12");
        }
    }
    Screens s;
    s.gui->SetLevelScore("7");
    s.w.StepSeconds(1);
    s.gui->SetLevelScore("seven");
    EXPECT_EQ(s.gui->GetLevelScore(), "7");
    EXPECT_EQ(s.gui->levelScore(), 7);
    EXPECT_EQ(s.w.console().Entries().back().level, LogLevel::Warning);
}

TEST(GUIManager, CoinsAreCountedAndStoredWhenALevelEnds) {
    test::TempDir data;
    {
        Screens s({.dataDir = data.path()});
        EXPECT_EQ(s.coins->text, "0");  // nothing stored yet
        PointsEvent::Trigger(PointsMethods::Add, 4);
        PointsEvent::Trigger(PointsMethods::Set, 9);
        PointsEvent::Trigger(PointsMethods::AddCoin, 5);
        PointsEvent::Trigger(PointsMethods::AddCoin, 3);
        EXPECT_EQ(s.gui->coins(), 8);
        EXPECT_EQ(s.coins->text, "8");
        s.w.StepSeconds(0.2f);
        EXPECT_EQ(s.coins->transform()->LocalScale(), Vec3(1, 1, 1));  // the punch settles back
        EXPECT_FALSE(s.w.settings().HasKey("MyCoins"));
        GameEvent::Trigger("SectionCompleted");
        EXPECT_EQ(s.w.settings().GetInt("MyCoins"), 8);
    }
    Screens next({.dataDir = data.path()});
    EXPECT_EQ(next.coins->text, "8");
}

// A level that ends, won or lost, keeps its coins in the store; coins paid once it is over (the won
// level's reward, a chest) are kept at once, whichever listener hears the end first.
TEST(GUIManager, CoinsOfALevelThatEndedAreKeptWonOrLost) {
    struct Case {
        const char* end;
        std::optional<std::string> value;
        bool kept;
    };
    const Case cases[] = {
        {"SectionCompleted", "Player", true},
        {"SectionCompleted", std::nullopt, true},  // the player reached the castle first
        {"GameOver", "Player", true},
        {"GameOver", "Bot", false},  // not the player's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.end) + " " + c.value.value_or("(none)"));
        Screens s;
        PointsEvent::Trigger(PointsMethods::AddCoin, 2);
        GameEvent end;
        end.EventName = c.end;
        if (c.value) end.EventValue = *c.value;
        EventRaise(end);
        EXPECT_EQ(s.w.settings().GetInt("MyCoins", -1), c.kept ? 2 : -1);
        PointsEvent::Trigger(PointsMethods::AddCoin, 10);  // a reward after the end
        EXPECT_EQ(s.w.settings().GetInt("MyCoins", -1), c.kept ? 12 : -1);
        // Play again: coins are stored at the level's end only.
        GameEvent::Trigger("SectionStart");
        PointsEvent::Trigger(PointsMethods::AddCoin, 1);
        EXPECT_EQ(s.w.settings().GetInt("MyCoins", -1), c.kept ? 12 : -1);
        EXPECT_EQ(s.coins->text, "13");
    }
}

TEST(GUIManager, APanelWithoutACanvasGroupSwitchesAtOnce) {
    Screens s;
    s.w.Step();
    s.gui->SetWonScreen(true, 2);
    EXPECT_TRUE(s.plain->activeSelf());
    s.gui->SetWonScreen(false);
    EXPECT_FALSE(s.plain->activeSelf());
}

// A fade-out started at once runs beside the delayed fade-in; the later one decides.
TEST(GUIManager, ShowAndHideTheDeathScreenAtOnce) {
    Screens s;
    s.w.StepSeconds(0.6f);  // the first frame faded the death screen out
    ASSERT_FALSE(s.faded->activeSelf());
    s.faded->SetActive(true);
    s.faded->GetComponent<CanvasGroup>()->alpha = 1;

    s.gui->SetDeathScreen(true, 1);
    s.gui->SetDeathScreen(false, 0);
    s.w.StepSeconds(0.25f);
    EXPECT_NEAR(s.alpha(), 0.5f, 0.05f);
    s.w.StepSeconds(0.3f);
    EXPECT_FALSE(s.faded->activeSelf());
    s.w.StepSeconds(0.5f);  // 1 s after the calls the fade-in switches it on
    EXPECT_TRUE(s.faded->activeSelf());
    EXPECT_LT(s.alpha(), 0.2f);
    s.w.StepSeconds(0.55f);
    EXPECT_TRUE(s.faded->activeSelf());
    EXPECT_EQ(s.alpha(), 1.f);
}

TEST(GUIManager, AFadeInDoesNotStartFromZero) {
    Screens s;
    s.w.StepSeconds(0.6f);
    s.gui->SetDeathScreen(true, 0);
    EXPECT_TRUE(s.faded->activeSelf());
    EXPECT_NEAR(s.alpha(), (1.f / 60) / 0.5f, 1e-4f);  // the first step is taken at once
}

TEST(GUIManager, FadesWithNoTimeSwitchAtOnce) {
    Screens s;
    s.gui->fadeInTime = 0;
    s.gui->fadeOutTime = 0;
    s.w.Step();
    EXPECT_FALSE(s.faded->activeSelf());  // the first frame's fade-out
    s.faded->GetComponent<CanvasGroup>()->alpha = 0;  // as a timed fade-out leaves it
    s.gui->SetDeathScreen(true, 0);
    EXPECT_TRUE(s.faded->activeSelf());
    EXPECT_EQ(s.alpha(), 1.f);
}

TEST(GUIManager, PointsTotalHasFiveDigits) {
    test::TestWorld w;
    auto* points = w.Create("Points")->AddComponent<TextLabel>();
    auto* lm = w.Create("LevelManager")->AddComponent<LevelManager>();
    auto* gui = w.Create("GUI")->AddComponent<GUIManager>([&](GUIManager& g) { g.PointsText = points; });
    w.Step();
    EXPECT_EQ(points->text, "00000");
    PointsEvent::Trigger(PointsMethods::Add, 42);
    gui->RefreshPoints();
    EXPECT_EQ(lm->Points, 42);
    EXPECT_EQ(points->text, "00042");
}

// The start screen's button, tapped as a player would: the screen fades out, the display fades in
// and play starts.
TEST(FadeOutScreenButton, TheStartButtonStartsPlay) {
    LevelScene s;
    s.w.Step();
    EXPECT_NEAR(s.Alpha(s.hud), 1.f - (1.f / 60) / 0.5f, 1e-5f);  // hidden at the first frame
    s.w.StepSeconds(0.6f);
    EXPECT_FALSE(s.hud->activeSelf());

    s.w.Tap(s.screens.startButton->GetComponent<RectTransform>()->ScreenRect().center());
    EXPECT_EQ(s.w.events().Count("SectionStart"), 1);
    EXPECT_TRUE(s.hud->activeSelf());
    s.w.StepSeconds(0.6f);
    EXPECT_FALSE(s.startScreen->activeSelf());
    EXPECT_EQ(s.Alpha(s.hud), 1.f);
    EXPECT_EQ(s.levelText->text, "1");
}

TEST(FadeOutScreenLevel, TheLevelCardStartsTheRebuiltLevel) {
    LevelScene s;
    auto* card = s.screens.levelButton->GetComponent<FadeOutScreenLevel>();
    s.w.Step();
    s.manager->RestartLevel();
    s.w.StepSeconds(1.1f);
    ASSERT_TRUE(s.levelScreen->activeSelf());
    EXPECT_EQ(s.Alpha(s.levelScreen), 1.f);
    card->ButtonAction(false);
    EXPECT_EQ(s.w.events().Count("SectionStart"), 1);
    s.w.StepSeconds(0.6f);
    EXPECT_FALSE(s.levelScreen->activeSelf());
    EXPECT_FALSE(s.manager->isPressed());
}

TEST(GUIManager, MobileControlsKeepTheirAlpha) {
    test::TestWorld w;
    auto group = [&](const char* name, float alpha) {
        return w.Create(name)->AddComponent<CanvasGroup>([alpha](CanvasGroup& g) { g.alpha = alpha; });
    };
    CanvasGroup* joystick = group("Joystick", 0.7f);
    CanvasGroup* arrows = group("Arrows", 0.9f);
    CanvasGroup* buttons = group("Buttons", 0.8f);
    auto* gui = w.Create("GUI")->AddComponent<GUIManager>([&](GUIManager& g) {
        g.Joystick = joystick;
        g.Arrows = arrows;
        g.Buttons = buttons;
    });
    gui->SetMobileControlsActive(true, 1);
    EXPECT_FALSE(joystick->gameObject()->activeSelf());
    EXPECT_TRUE(arrows->gameObject()->activeSelf());
    EXPECT_EQ(arrows->alpha, 0.7f);  // the joystick's alpha serves both
    EXPECT_EQ(buttons->alpha, 0.8f);
    gui->SetMobileControlsActive(false, 0);
    EXPECT_FALSE(buttons->gameObject()->activeSelf());
    EXPECT_EQ(joystick->alpha, 0.f);
}

}  // namespace
}  // namespace isle
