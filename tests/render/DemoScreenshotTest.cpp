// Draws the demo in a real window on a virtual display and looks at the picture.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/demo/DemoScene.h"
#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "render/ScreenPicture.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

using test::HaveXvfbRun;
using test::Near;
using test::Picture;

TEST(DemoScreenshot, ShowsTheSceneAndThePanelWhereItIs) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed, so nothing can be drawn here (apt-get install xvfb xauth)";
    test::TempDir dir;
    const auto shot = dir.path() / "demo.png";
    const std::string command = std::string("timeout 120 xvfb-run -a -s \"-screen 0 540x1170x24\" ") + ISLE_GAME_BINARY + " --mute" +
                                " --scene Demo --frames 60 --window 540x1170 --data-dir " + (dir.path() / "data").string() +
                                " --screenshot " + shot.string() + " >" + (dir.path() / "log.txt").string() + " 2>&1";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "the game failed under xvfb-run: " << command;

    Picture pic(shot);
    ASSERT_NE(pic.pixels, nullptr) << "no readable PNG at " << shot;
    ASSERT_GT(pic.width, 100);
    ASSERT_GT(pic.height, 100);

    // A drawn scene has shading, fog and text: many colours, not one cleared screen.
    EXPECT_GT(pic.Colours(), 200u);

    // Where the panel is, found the way the game lays it out for this screen.
    test::TestWorld w;
    w->GetSystem<DisplaySettings>().SetWindowSize(pic.width, pic.height);
    BuildDemoScene(w.world());
    GameObject* panel = w->Find(demo::kPanel);
    ASSERT_NE(panel, nullptr);
    Rect r = panel->GetComponent<RectTransform>()->ScreenRect();
    ASSERT_GT(r.width, 20);
    // The corners just inside the panel hold nothing but the panel itself.
    const int inset = 6;
    const int xs[] = {static_cast<int>(r.xMin()) + inset, static_cast<int>(r.xMax()) - inset};
    const int ys[] = {static_cast<int>(r.yMin()) + inset, static_cast<int>(r.yMax()) - inset};
    for (int x : xs)
        for (int y : ys) {
            Color c = pic.At(x, y);
            EXPECT_TRUE(Near(c, demo::kPanelColor)) << "at " << x << "," << y << ": " << c.r * 255 << " " << c.g * 255
                                                    << " " << c.b * 255;
        }
    // And outside it, the panel's colour is nowhere near the top of the screen.
    EXPECT_FALSE(Near(pic.At(pic.width / 2, pic.height - 150), demo::kPanelColor));

    // The overview camera draws after the main one, inside its own corner of the screen: there the
    // picture differs from the main view's sky just beside it.
    Camera* overview = w->Find("Overview Camera")->GetComponent<Camera>();
    Rect v = overview->pixelRect();
    const int row = static_cast<int>(v.center().y);
    Color inside = pic.At(static_cast<int>(v.xMin()) + 4, row);
    Color beside = pic.At(static_cast<int>(v.xMax()) + 8, row);
    EXPECT_FALSE(Near(inside, beside, 20.f / 255.f)) << "the overview corner shows the main view";
}

// A picture whose frame never comes: the run says so and fails, and writes nothing.
TEST(DemoScreenshot, APictureThatNeverCameIsSaidAndFailsTheRun) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed, so nothing can be drawn here (apt-get install xvfb xauth)";
    test::TempDir dir;
    const auto shot = dir.path() / "late.png";
    const auto log = dir.path() / "log.txt";
    const std::string command = std::string("timeout 120 xvfb-run -a -s \"-screen 0 540x1170x24\" ") + ISLE_GAME_BINARY + " --mute" +
                                " --scene Demo --frames 20 --window 540x1170 --data-dir " + (dir.path() / "data").string() +
                                " --screenshot-at 500:" + shot.string() + " >" + log.string() + " 2>&1";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << command;
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_FALSE(std::filesystem::exists(shot));
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("--screenshot-at frame 500 never came in 20 frames; nothing was written to " + shot.string()), std::string::npos)
        << text;
}

}  // namespace
}  // namespace isle
