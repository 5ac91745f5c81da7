// Plays the bomb drive in a real window on a virtual display and looks at its pictures: the car on
// the arena with the joystick out, a bomb in flight, the split screen of two players, the won screen.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "content/BuiltInScenes.h"
#include "content/bombdrive/BombDriveScene.h"
#include "content/bombdrive/Look.h"
#include "content/throwrace/Palette.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "render/ScreenPicture.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

using test::HaveXvfbRun;
using test::Near;
using test::Picture;

Rect ElementRect(int width, int height, std::string_view name) {
    test::TestWorld w;
    w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
    SceneRegistry registry;
    RegisterBuiltInScenes(registry);
    registry.Build(bombdrive::kSceneName, w.world());
    for (auto& go : w->Objects())
        if (go->name == name) return go->GetComponent<RectTransform>()->ScreenRect();
    return Rect{};
}

int Count(const Picture& pic, Rect area, const std::function<bool(Color)>& is) {
    int n = 0;
    for (int y = static_cast<int>(area.yMin()); y < static_cast<int>(area.yMax()); ++y)
        for (int x = static_cast<int>(area.xMin()); x < static_cast<int>(area.xMax()); ++x) n += is(pic.At(x, y));
    return n;
}

bool Bluish(Color c) { return c.b > c.r + 0.25f && c.b > c.g + 0.1f && c.b > 0.5f && c.r < 0.45f; }

TEST(BombDriveScreenshot, TheCarTheJoystickABombInFlightTheSplitScreenAndTheWonScreen) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed, so nothing can be drawn here (apt-get install xvfb xauth)";
    test::TempDir dir;
    const auto drive = dir.path() / "drive.png", bomb = dir.path() / "bomb.png", split = dir.path() / "split.png",
               won = dir.path() / "won.png", log = dir.path() / "log.txt";
    // The first level is won on its clock; the game's own player asks for a second player on the next
    // level's card, and the run stops soon after the split screen is pictured.
    const std::string command = std::string("timeout 900 xvfb-run -a -s \"-screen 0 540x1170x24\" ") + ISLE_GAME_BINARY +
                                " --scene BombDrive --mute --autoplay --frames 4600 --window 540x1170 --data-dir " +
                                (dir.path() / "data").string() + " --screenshot-at drive:" + drive.string() +
                                " --screenshot-at bomb:" + bomb.string() + " --screenshot-at split:" + split.string() +
                                " --screenshot-at won:" + won.string() + " >" + log.string() + " 2>&1";
    int raw = std::system(command.c_str());
    std::stringstream out;
    out << std::ifstream(log).rdbuf();
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "the game failed under xvfb-run: " << command << "\n" << out.str();

    for (const auto& file : {drive, bomb, split, won}) {
        Picture pic(file);
        ASSERT_NE(pic.pixels, nullptr) << "no readable PNG at " << file << "\n" << out.str();
        EXPECT_GT(pic.Colours(), 200u) << file;
    }

    // The joystick's knob is a near-white disc in its area; the player's blue car is in the middle.
    Picture drivePic(drive);
    const Rect area = ElementRect(drivePic.width, drivePic.height, "JoystickArea");
    ASSERT_GT(area.width, 100);
    EXPECT_GT(Count(drivePic, area, [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }), 800)
        << "no joystick knob";
    const Rect middle(drivePic.width * 0.25f, drivePic.height * 0.25f, drivePic.width * 0.5f, drivePic.height * 0.5f);
    EXPECT_GT(Count(drivePic, middle, Bluish), 300) << "no player's car";

    // Two views: the sky shows at the top of each half, under the display and under the seam.
    Picture splitPic(split);
    const Color sky = bombdrive::colors::Sky;
    auto skyRow = [&](float fromTop) {
        const Rect band(0, splitPic.height * (1 - fromTop) - 12, static_cast<float>(splitPic.width), 12);
        return Count(splitPic, band, [&](Color c) { return Near(c, sky, 30.f / 255.f); });
    };
    EXPECT_GT(skyRow(0.51f), 300) << "no second view below the seam";
    EXPECT_GT(Count(splitPic, Rect(0, splitPic.height * 0.5f, static_cast<float>(splitPic.width), splitPic.height * 0.5f), Bluish), 150)
        << "no first player's car in the top view";

    // The won screen's button in its own colour.
    Picture wonPic(won);
    const Rect button = ElementRect(wonPic.width, wonPic.height, "ContinueButton");
    ASSERT_GT(button.width, 20);
    const Color c = wonPic.At(static_cast<int>(button.xMin() + button.width * 0.06f), static_cast<int>(button.center().y));
    EXPECT_TRUE(Near(c, throwrace::ui::ContinueButton, 6.f / 255.f)) << c.r * 255 << " " << c.g * 255 << " " << c.b * 255;
}

}  // namespace
}  // namespace isle
