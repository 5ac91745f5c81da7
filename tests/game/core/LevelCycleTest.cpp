#include <gtest/gtest.h>

#include "engine/Button.h"
#include "game/analytics/LevelAnalytics.h"
#include "game/core/LevelScene.h"
#include "game/ui/FadeOutScreenLevel.h"

namespace isle {
namespace {

using test::LevelScene;

// Knocks down every enemy the builder counted in the player's section.
void ClearSection(LevelScene& s) {
    int standing = s.builder->EnemiesPerSecion[s.builder->CurSectionNum];
    for (int i = 0; i < std::max(standing, 1); ++i) GameEvent::Trigger("RAGDOLLDOWN", "Enemy");
}

// Two levels played through as a player would: start, score, clear, win, next level, lose, retry.
TEST(LevelCycle, WinThenLoseThenRetry) {
    LevelScene s({.enemiesPerSection = 2});
    auto reports = std::make_shared<RecordingProgressClient>();
    s.w.Create("Analytics")->AddComponent<LevelAnalytics>([&](LevelAnalytics& a) { a.client = reports; });
    auto* card = s.screens.levelButton->GetComponent<FadeOutScreenLevel>();
    s.w.Step();

    card->ButtonAction(false);  // the start screen's button does the same
    GameEvent::Trigger("PointUser");
    ClearSection(s);
    EXPECT_EQ(s.levelBar->BarProgress, s.builder->enemiesInLevel() > 0 ? 1.f : 0.f);
    s.w.StepSeconds(1.1f);
    ASSERT_EQ(s.w.events().Count("SectionCompleted", "Player"), 1);
    EXPECT_EQ(MyGameManager::CurLevelNum, 1);
    s.w.StepSeconds(2.8f);
    EXPECT_EQ(s.Alpha(s.wonScreen), 1.f);

    s.manager->GoToNextLevel();
    EXPECT_TRUE(s.envs[1]->activeSelf());
    EXPECT_FALSE(s.envs[0]->activeSelf());
    s.w.StepSeconds(1.1f);
    EXPECT_EQ(s.Alpha(s.levelScreen), 1.f);
    card->ButtonAction(false);
    s.w.StepSeconds(0.6f);
    EXPECT_EQ(s.levelText->text, "2");

    GameEvent::Trigger("LASTHOLE", "Bot1");  // an opponent finished first
    s.w.StepSeconds(1.8f);  // 0.2 s to decide, 1 s of delay, 0.5 s of fade
    EXPECT_EQ(s.Alpha(s.deathScreen), 1.f);
    EXPECT_TRUE(s.builder->playerWasDead);
    const Color colours = s.builder->CurrentSectionColor.GroundColor;
    s.manager->RestartLevel();
    EXPECT_EQ(MyGameManager::CurLevelNum, 1);
    EXPECT_EQ(s.builder->CurrentSectionColor.GroundColor, colours);

    // The reporter listens after the game manager, which has advanced the number when the report is made.
    EXPECT_EQ(reports->calls, (std::vector<std::string>{"init", "progression start Level 0",
                                                        "progression complete Level 1", "progression start Level 1",
                                                        "progression fail Level 1"}));
}

}  // namespace
}  // namespace isle
