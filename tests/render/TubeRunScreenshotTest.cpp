// Plays the tube race in a real window on a virtual display and looks at three pictures of it: the
// start screen, the player's runner mid-track on a stack of tubes beside its rivals with the clock
// running, and the won screen.

#include <gtest/gtest.h>

#include "content/throwrace/Palette.h"
#include "content/tuberun/TubeRunScene.h"
#include "render/GameShots.h"

namespace isle {
namespace {

using test::CountPixels;
using test::Picture;

TEST(TubeRunScreenshot, StartScreenAStackedRunnerAmongRivalsAndTheWonScreenShowWhatTheyShould) {
    ISLE_SKIP_WITHOUT_XVFB();
    test::GameRun run({.scene = tuberun::kSceneName, .flags = "--autoplay --levels 1", .moments = {"start", "stack", "won"}});
    ASSERT_TRUE(run.ok()) << "the game failed under xvfb-run: " << run.Explain();
    EXPECT_NE(run.log().find("LEVEL 1 won"), std::string::npos) << run.log();
    test::ExpectDrawnScenes(run, {"start", "stack", "won"});  // a track, runners, text

    Picture startPic(run.Shot("start"));
    test::ExpectButtonColour(startPic, tuberun::kSceneName, "PlayButton", throwrace::ui::StartButton);

    Picture stackPic(run.Shot("stack"));
    // The track, below the display's bars.
    const Rect whole{0, 0, static_cast<float>(stackPic.width), stackPic.height * 0.8f};
    // The tubes: orange, lit, in the lower half where the player's stack stands.
    const Rect lower{0, 0, static_cast<float>(stackPic.width), stackPic.height * 0.55f};
    const int orange = CountPixels(stackPic, lower, [](Color c) { return c.r > 0.7f && c.g > 0.3f && c.g < 0.7f && c.b < 0.35f; });
    EXPECT_GT(orange, 600) << "no stack of tubes under the runner";
    // The rivals' red, yellow or green shirts beside the player's blue one.
    const int blue = CountPixels(stackPic, whole, [](Color c) { return c.b > 0.6f && c.r < 0.3f && c.g > 0.25f && c.g < 0.6f; });
    const int rivals = CountPixels(stackPic, whole, [](Color c) {
        return (c.r > 0.6f && c.g < 0.35f && c.b < 0.35f) || (c.g > 0.45f && c.r < 0.35f && c.b < 0.55f && c.b > 0.25f) ||
               (c.r > 0.6f && c.g > 0.5f && c.b < 0.25f);
    });
    EXPECT_GT(blue, 300) << "the player's runner is not in sight";
    EXPECT_GT(rivals, 300) << "no rival in sight";
    // The clock's digits, white on its dark box.
    const Rect clock = test::ElementRect(tuberun::kSceneName, stackPic.width, stackPic.height, "Clock");
    ASSERT_GT(clock.width, 20);
    EXPECT_GT(CountPixels(stackPic, clock, [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }), 60) << "no time on the clock";

    Picture wonPic(run.Shot("won"));
    test::ExpectButtonColour(wonPic, tuberun::kSceneName, "ContinueButton", throwrace::ui::ContinueButton);
}

}  // namespace
}  // namespace isle
