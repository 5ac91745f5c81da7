// Plays the race in a real window on a virtual display and looks at three pictures of it: the
// start screen, an aimed throw with its arc, and the won screen.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/BuiltInScenes.h"
#include "content/throwrace/Palette.h"
#include "content/throwrace/ThrowRaceScene.h"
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
Rect ButtonRect(int width, int height, std::string_view name, std::string_view parent = {}) {
    test::TestWorld w;
    w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
    SceneRegistry registry;
    RegisterBuiltInScenes(registry);
    registry.Build(throwrace::kSceneName, w.world());
    // The won screen's button waits on a hidden panel: look among every object.
    for (auto& go : w->Objects())
        if (go->name == name && (parent.empty() || (go->transform()->Parent() &&
                                                    go->transform()->Parent()->gameObject()->name == parent)))
            return go->GetComponent<RectTransform>()->ScreenRect();
    return Rect{};
}

// The button's own colour fills it away from its label.
void ExpectButtonColour(const Picture& pic, std::string_view name, const Color& colour) {
    Rect r = ButtonRect(pic.width, pic.height, name);
    ASSERT_GT(r.width, 20) << name;
    for (float fx : {0.06f, 0.94f}) {
        int x = static_cast<int>(r.xMin() + r.width * fx);
        int y = static_cast<int>(r.center().y);
        Color c = pic.At(x, y);
        EXPECT_TRUE(Near(c, colour, 6.f / 255.f)) << name << " at " << x << "," << y << ": " << c.r * 255 << " " << c.g * 255 << " "
                                     << c.b * 255;
    }
}

TEST(ThrowRaceScreenshot, StartScreenAimedThrowAndWonScreenShowWhatTheyShould) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed, so nothing can be drawn here (apt-get install xvfb xauth)";
    test::TempDir dir;
    const auto start = dir.path() / "start.png", aim = dir.path() / "aim.png", won = dir.path() / "won.png";
    const auto log = dir.path() / "log.txt";
    const std::string command = std::string("timeout 600 xvfb-run -a -s \"-screen 0 540x1170x24\" ") + ISLE_GAME_BINARY + " --scene ThrowRace --mute" +
                                " --autoplay --levels 1 --window 540x1170 --data-dir " + (dir.path() / "data").string() +
                                " --screenshot-at start:" + start.string() + " --screenshot-at aim:" + aim.string() +
                                " --screenshot-at won:" + won.string() + " >" + log.string() + " 2>&1";
    int raw = std::system(command.c_str());
    std::stringstream out;
    out << std::ifstream(log).rdbuf();
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "the game failed under xvfb-run: " << command << "\n" << out.str();
    EXPECT_NE(out.str().find("LEVEL 1 won"), std::string::npos) << out.str();

    for (const auto& file : {start, aim, won}) {
        Picture pic(file);
        ASSERT_NE(pic.pixels, nullptr) << "no readable PNG at " << file << "\n" << out.str();
        // Islands, characters, fog and text: many colours, not one cleared screen.
        EXPECT_GT(pic.Colours(), 200u) << file;
    }

    Picture startPic(start);
    ExpectButtonColour(startPic, "PlayButton", throwrace::ui::StartButton);

    // The arc is drawn in unlit white from the player's hand up towards the enemies.
    Picture aimPic(aim);
    int white = 0;
    for (int y = static_cast<int>(aimPic.height * 0.35f); y < static_cast<int>(aimPic.height * 0.62f); ++y)
        for (int x = 0; x < static_cast<int>(aimPic.width * 0.6f); ++x) {
            Color c = aimPic.At(x, y);
            white += c.r > 0.97f && c.g > 0.97f && c.b > 0.97f;
        }
    EXPECT_GT(white, 40) << "no arc between the player and the enemies";

    Picture wonPic(won);
    ExpectButtonColour(wonPic, "ContinueButton", throwrace::ui::ContinueButton);
}

// The first boss level, as a player who won three levels meets it: the boss panel with the boss's
// lives full, and the cycle's three marks coloured.
TEST(ThrowRaceScreenshot, TheBossLevelShowsTheBossPanelAndTheCyclesMarks) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed, so nothing can be drawn here (apt-get install xvfb xauth)";
    test::TempDir dir;
    const auto boss = dir.path() / "boss.png";
    const auto log = dir.path() / "log.txt";
    const std::string command = std::string("timeout 600 xvfb-run -a -s \"-screen 0 540x1170x24\" ") + ISLE_GAME_BINARY +
                                " --scene ThrowRace --mute --autoplay --level 4 --levels 1 --window 540x1170 --data-dir " +
                                (dir.path() / "data").string() + " --screenshot-at boss:" + boss.string() + " >" +
                                log.string() + " 2>&1";
    int raw = std::system(command.c_str());
    std::stringstream out;
    out << std::ifstream(log).rdbuf();
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "the game failed under xvfb-run: " << command << "\n" << out.str();
    Picture pic(boss);
    ASSERT_NE(pic.pixels, nullptr) << "no readable PNG at " << boss << "\n" << out.str();
    EXPECT_GT(pic.Colours(), 200u);

    // The lives bar is full, in the boss's red.
    const Rect lives = ButtonRect(pic.width, pic.height, "Lives", "BossPanel");
    ASSERT_GT(lives.width, 100);
    for (float fx : {0.05f, 0.5f, 0.95f}) {
        Color c = pic.At(static_cast<int>(lives.xMin() + lives.width * fx), static_cast<int>(lives.center().y));
        EXPECT_TRUE(Near(c, Color::FromBytes(230, 60, 50), 8.f / 255.f)) << fx << ": " << c.r * 255 << " " << c.g * 255 << " " << c.b * 255;
    }
    // Three levels of the cycle won: all three marks green.
    for (const char* mark : {"Mark0", "Mark1", "Mark2"}) {
        const Rect r = ButtonRect(pic.width, pic.height, mark, "Marks");
        Color c = pic.At(static_cast<int>(r.center().x), static_cast<int>(r.center().y));
        EXPECT_GT(c.g, 0.7f) << mark;
        EXPECT_LT(c.r, 0.5f) << mark;
    }
}

}  // namespace
}  // namespace isle
