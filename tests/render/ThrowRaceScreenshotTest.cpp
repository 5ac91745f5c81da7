// Plays the race in a real window on a virtual display and looks at three pictures of it: the
// start screen, an aimed throw with its arc, and the won screen.

#include <gtest/gtest.h>

#include "content/throwrace/Palette.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "render/GameShots.h"

namespace isle {
namespace {

using test::Picture;

TEST(ThrowRaceScreenshot, StartScreenAimedThrowAndWonScreenShowWhatTheyShould) {
    ISLE_SKIP_WITHOUT_XVFB();
    test::GameRun run({.scene = throwrace::kSceneName, .flags = "--autoplay --levels 1", .moments = {"start", "aim", "won"}});
    ASSERT_TRUE(run.ok()) << "the game failed under xvfb-run: " << run.Explain();
    EXPECT_NE(run.log().find("LEVEL 1 won"), std::string::npos) << run.log();
    // Islands, characters, fog and text.
    test::ExpectDrawnScenes(run, {"start", "aim", "won"});

    Picture startPic(run.Shot("start"));
    test::ExpectButtonColour(startPic, throwrace::kSceneName, "PlayButton", throwrace::ui::StartButton);

    // The arc is drawn in unlit white from the player's hand up towards the enemies.
    Picture aimPic(run.Shot("aim"));
    const Rect between{0, aimPic.height * 0.35f, aimPic.width * 0.6f, aimPic.height * 0.27f};
    const int white = test::CountPixels(aimPic, between, [](Color c) { return c.r > 0.97f && c.g > 0.97f && c.b > 0.97f; });
    EXPECT_GT(white, 40) << "no arc between the player and the enemies";

    Picture wonPic(run.Shot("won"));
    test::ExpectButtonColour(wonPic, throwrace::kSceneName, "ContinueButton", throwrace::ui::ContinueButton);
}

// The first boss level, as a player who won three levels meets it: the boss panel with the boss's
// lives full, and the cycle's three marks coloured.
TEST(ThrowRaceScreenshot, TheBossLevelShowsTheBossPanelAndTheCyclesMarks) {
    ISLE_SKIP_WITHOUT_XVFB();
    test::GameRun run({.scene = throwrace::kSceneName, .flags = "--autoplay --level 4 --levels 1", .moments = {"boss"}});
    ASSERT_TRUE(run.ok()) << "the game failed under xvfb-run: " << run.Explain();
    test::ExpectDrawnScenes(run, {"boss"});
    Picture pic(run.Shot("boss"));
    ASSERT_NE(pic.pixels, nullptr);

    // The lives bar is full, in the boss's red.
    const Rect lives = test::ElementRect(throwrace::kSceneName, pic.width, pic.height, "Lives", "BossPanel");
    ASSERT_GT(lives.width, 100);
    for (float fx : {0.05f, 0.5f, 0.95f}) {
        Color c = pic.At(static_cast<int>(lives.xMin() + lives.width * fx), static_cast<int>(lives.center().y));
        EXPECT_TRUE(test::Near(c, Color::FromBytes(230, 60, 50), 8.f / 255.f)) << fx << ": " << c.r * 255 << " " << c.g * 255 << " " << c.b * 255;
    }
    // Three levels of the cycle won: all three marks green.
    for (const char* mark : {"Mark0", "Mark1", "Mark2"}) {
        const Rect r = test::ElementRect(throwrace::kSceneName, pic.width, pic.height, mark, "Marks");
        Color c = pic.At(static_cast<int>(r.center().x), static_cast<int>(r.center().y));
        EXPECT_GT(c.g, 0.7f) << mark;
        EXPECT_LT(c.r, 0.5f) << mark;
    }
}

}  // namespace
}  // namespace isle
