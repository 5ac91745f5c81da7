// Plays the crowd run in a real window on a virtual display and looks at three pictures of it: the
// start screen, the crowds in play, and the won screen.

#include <gtest/gtest.h>

#include "content/crowdrun/CrowdRules.h"
#include "render/GameShots.h"

namespace isle {
namespace {

using test::Near;
using test::Picture;

// How many sampled pixels of the picture are close to `colour`.
int Count(const Picture& pic, const Color& colour, float tolerance) {
    int n = 0;
    for (int y = 0; y < pic.height; y += 2)
        for (int x = 0; x < pic.width; x += 2) n += Near(pic.At(x, y), colour, tolerance);
    return n;
}

TEST(CrowdRunScreenshot, StartCrowdsAndWonScreenShowWhatTheyShould) {
    ISLE_SKIP_WITHOUT_XVFB();
    test::GameRun run({.scene = crowdrun::kSceneName,
                       .flags = "--autoplay --levels 1",
                       .moments = {"start", "crowds", "won"},
                       .timeoutSeconds = 900});
    ASSERT_TRUE(run.ok()) << "the game failed under xvfb-run: " << run.Explain();
    EXPECT_NE(run.log().find("LEVEL 1 won"), std::string::npos) << run.log();
    test::ExpectDrawnScenes(run, {"start", "crowds", "won"});

    // The start screen's orange play button.
    Picture startPic(run.Shot("start"));
    EXPECT_GT(Count(startPic, Color::FromBytes(255, 140, 26), 8.f / 255.f), 2000);

    // In play: the crowds' red bots, the player's blue bar and leader, the clock's dark box at the top.
    Picture play(run.Shot("crowds"));
    EXPECT_GT(Count(play, Color::FromBytes(200, 20, 20), 60.f / 255.f), 300) << "red crowd bots";
    EXPECT_GT(Count(play, Color::FromBytes(40, 120, 240), 20.f / 255.f), 120) << "the player's bar and leader";
    const Color clockBox = play.At(play.width / 2 - 70, play.height - 40);
    EXPECT_LT(clockBox.r + clockBox.g + clockBox.b, 2.1f) << "the clock's box darkens the sky behind it";

    // The won screen's green continue button.
    Picture wonPic(run.Shot("won"));
    EXPECT_GT(Count(wonPic, Color::FromBytes(64, 200, 90), 8.f / 255.f), 2000);
}

}  // namespace
}  // namespace isle
