// Plays the tube race in a real window on a virtual display and looks at three pictures of it: the
// start screen, the player's runner mid-track on a stack of tubes beside its rivals with the clock
// running, and the won screen.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/BuiltInScenes.h"
#include "content/throwrace/Palette.h"
#include "content/tuberun/TubeRunScene.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "render/ScreenPicture.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

using test::HaveXvfbRun;
using test::Near;
using test::Picture;

// Where an element of the race's screens sits on a screen of this size, as the game lays it out.
Rect ElementRect(int width, int height, std::string_view name) {
    test::TestWorld w;
    w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
    SceneRegistry registry;
    RegisterBuiltInScenes(registry);
    registry.Build(tuberun::kSceneName, w.world());
    for (auto& go : w->Objects())
        if (go->name == name) return go->GetComponent<RectTransform>()->ScreenRect();
    return Rect{};
}

void ExpectButtonColour(const Picture& pic, std::string_view name, const Color& colour) {
    Rect r = ElementRect(pic.width, pic.height, name);
    ASSERT_GT(r.width, 20) << name;
    for (float fx : {0.06f, 0.94f}) {
        int x = static_cast<int>(r.xMin() + r.width * fx);
        int y = static_cast<int>(r.center().y);
        Color c = pic.At(x, y);
        EXPECT_TRUE(Near(c, colour, 6.f / 255.f)) << name << " at " << x << "," << y << ": " << c.r * 255 << " " << c.g * 255 << " "
                                     << c.b * 255;
    }
}

// Pixels in a rectangle of the picture that pass a test.
template <class F>
int Count(const Picture& pic, Rect r, F&& test) {
    int n = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
            if (x >= 0 && y >= 0 && x < pic.width && y < pic.height && test(pic.At(x, y))) ++n;
    return n;
}

TEST(TubeRunScreenshot, StartScreenAStackedRunnerAmongRivalsAndTheWonScreenShowWhatTheyShould) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed, so nothing can be drawn here (apt-get install xvfb xauth)";
    test::TempDir dir;
    const auto start = dir.path() / "start.png", stack = dir.path() / "stack.png", won = dir.path() / "won.png";
    const auto log = dir.path() / "log.txt";
    const std::string command = std::string("timeout 600 xvfb-run -a -s \"-screen 0 540x1170x24\" ") + ISLE_GAME_BINARY +
                                " --scene TubeRun --mute --autoplay --levels 1 --window 540x1170 --data-dir " +
                                (dir.path() / "data").string() + " --screenshot-at start:" + start.string() +
                                " --screenshot-at stack:" + stack.string() + " --screenshot-at won:" + won.string() + " >" +
                                log.string() + " 2>&1";
    int raw = std::system(command.c_str());
    std::stringstream out;
    out << std::ifstream(log).rdbuf();
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "the game failed under xvfb-run: " << command << "\n" << out.str();
    EXPECT_NE(out.str().find("LEVEL 1 won"), std::string::npos) << out.str();

    for (const auto& file : {start, stack, won}) {
        Picture pic(file);
        ASSERT_NE(pic.pixels, nullptr) << "no readable PNG at " << file << "\n" << out.str();
        EXPECT_GT(pic.Colours(), 200u) << file;  // a track, runners, text: not one cleared screen
    }

    Picture startPic(start);
    ExpectButtonColour(startPic, "PlayButton", throwrace::ui::StartButton);

    Picture stackPic(stack);
    // The track, below the display's bars.
    const Rect whole{0, 0, static_cast<float>(stackPic.width), stackPic.height * 0.8f};
    // The tubes: orange, lit, in the lower half where the player's stack stands.
    const Rect lower{0, 0, static_cast<float>(stackPic.width), stackPic.height * 0.55f};
    const int orange = Count(stackPic, lower, [](Color c) { return c.r > 0.7f && c.g > 0.3f && c.g < 0.7f && c.b < 0.35f; });
    EXPECT_GT(orange, 600) << "no stack of tubes under the runner";
    // The rivals' red, yellow or green shirts beside the player's blue one.
    const int blue = Count(stackPic, whole, [](Color c) { return c.b > 0.6f && c.r < 0.3f && c.g > 0.25f && c.g < 0.6f; });
    const int rivals = Count(stackPic, whole, [](Color c) {
        return (c.r > 0.6f && c.g < 0.35f && c.b < 0.35f) || (c.g > 0.45f && c.r < 0.35f && c.b < 0.55f && c.b > 0.25f) ||
               (c.r > 0.6f && c.g > 0.5f && c.b < 0.25f);
    });
    EXPECT_GT(blue, 300) << "the player's runner is not in sight";
    EXPECT_GT(rivals, 300) << "no rival in sight";
    // The clock's digits, white on its dark box.
    const Rect clock = ElementRect(stackPic.width, stackPic.height, "Clock");
    ASSERT_GT(clock.width, 20);
    EXPECT_GT(Count(stackPic, clock, [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }), 60) << "no time on the clock";

    Picture wonPic(won);
    ExpectButtonColour(wonPic, "ContinueButton", throwrace::ui::ContinueButton);
}

}  // namespace
}  // namespace isle
