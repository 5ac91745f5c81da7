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
    // (The phone's narrow view steps back to hold all four lanes, so the runner is drawn smaller.)
    EXPECT_GT(blue, 200) << "the player's runner is not in sight";
    EXPECT_GT(rivals, 300) << "no rival in sight";
    // The outer lanes' rivals are whole in the narrow window: red on the left, green on the right, each
    // clear of its edge of the picture.
    auto red = [](Color c) { return c.r > 0.6f && c.g < 0.35f && c.b < 0.35f; };
    auto green = [](Color c) { return c.g > 0.45f && c.r < 0.35f && c.b < 0.55f && c.b > 0.25f; };
    const float w = static_cast<float>(stackPic.width), third = w / 3, edge = w * 0.03f;
    EXPECT_GT(CountPixels(stackPic, {0, 0, third, whole.height}, red), 120) << "no rival in the left lane";
    EXPECT_GT(CountPixels(stackPic, {2 * third, 0, third, whole.height}, green), 120) << "no rival in the right lane";
    EXPECT_EQ(CountPixels(stackPic, {0, 0, edge, whole.height}, red), 0) << "the left lane's rival is cut by the picture's edge";
    EXPECT_EQ(CountPixels(stackPic, {w - edge, 0, edge, whole.height}, green), 0) << "the right lane's rival is cut by the picture's edge";
    // The clock's digits, white on its dark box.
    const Rect clock = test::ElementRect(tuberun::kSceneName, stackPic.width, stackPic.height, "Clock");
    ASSERT_GT(clock.width, 20);
    EXPECT_GT(CountPixels(stackPic, clock, [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }), 60) << "no time on the clock";

    Picture wonPic(run.Shot("won"));
    test::ExpectButtonColour(wonPic, tuberun::kSceneName, "ContinueButton", throwrace::ui::ContinueButton);
}

}  // namespace
}  // namespace isle
