// Plays the crowd run in a real window on a virtual display and looks at three pictures of it: the
// start screen, the arena in play with crowds of different sizes, the clock and the ranking, and
// the won screen.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "render/ScreenPicture.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

using test::HaveXvfbRun;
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
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed, so nothing can be drawn here (apt-get install xvfb xauth)";
    test::TempDir dir;
    const auto start = dir.path() / "start.png", crowds = dir.path() / "crowds.png", won = dir.path() / "won.png";
    const auto log = dir.path() / "log.txt";
    const std::string command = std::string("timeout 900 xvfb-run -a -s \"-screen 0 540x1170x24\" ") + ISLE_GAME_BINARY +
                                " --mute --scene CrowdRun --autoplay --levels 1 --window 540x1170 --data-dir " +
                                (dir.path() / "data").string() + " --screenshot-at start:" + start.string() +
                                " --screenshot-at crowds:" + crowds.string() + " --screenshot-at won:" + won.string() +
                                " >" + log.string() + " 2>&1";
    int raw = std::system(command.c_str());
    std::stringstream out;
    out << std::ifstream(log).rdbuf();
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "the game failed under xvfb-run: " << command << "\n" << out.str();
    EXPECT_NE(out.str().find("LEVEL 1 won"), std::string::npos) << out.str();

    for (const auto& file : {start, crowds, won}) {
        Picture pic(file);
        ASSERT_NE(pic.pixels, nullptr) << "no readable PNG at " << file << "\n" << out.str();
        EXPECT_GT(pic.Colours(), 200u) << file;
    }

    // The start screen's orange play button.
    Picture startPic(start);
    EXPECT_GT(Count(startPic, Color::FromBytes(255, 140, 26), 8.f / 255.f), 2000);

    // In play: the crowds' red bots, the player's blue bar and leader, the clock's dark box at the top.
    Picture play(crowds);
    EXPECT_GT(Count(play, Color::FromBytes(200, 20, 20), 60.f / 255.f), 300) << "red crowd bots";
    EXPECT_GT(Count(play, Color::FromBytes(40, 120, 240), 20.f / 255.f), 120) << "the player's bar and leader";
    const Color clockBox = play.At(play.width / 2 - 70, play.height - 40);
    EXPECT_LT(clockBox.r + clockBox.g + clockBox.b, 2.1f) << "the clock's box darkens the sky behind it";

    // The won screen's green continue button.
    Picture wonPic(won);
    EXPECT_GT(Count(wonPic, Color::FromBytes(64, 200, 90), 8.f / 255.f), 2000);
}

}  // namespace
}  // namespace isle
