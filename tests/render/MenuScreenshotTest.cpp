// Opens the menu in a real window on a virtual display, phone-shaped and desktop-shaped, and looks at
// its pictures: the four mode cards with the levels reached, the settings panel, the looks panel
// with the chosen look (dark, with a top hat) worn by the turning figure, and the race's loading
// screen with its load under way after the menu's player tapped the race's card.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/BuiltInScenes.h"
#include "content/PlayerLook.h"
#include "content/SceneNames.h"
#include "content/menu/MenuScene.h"
#include "content/screens/ScreenKit.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "game/core/MyGameManager.h"
#include "render/ScreenPicture.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

using test::HaveXvfbRun;
using test::Near;
using test::Picture;

// Where an element of the menu sits on a screen of this size, as the game lays it out.
Rect ElementRect(int width, int height, std::string_view name) {
    test::TestWorld w;
    w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
    SceneRegistry registry;
    RegisterBuiltInScenes(registry);
    registry.Build(kMenuSceneName, w.world());
    for (auto& go : w->Objects())
        if (go->name == name) return go->GetComponent<RectTransform>()->ScreenRect();
    return Rect{};
}

// The element's colour near its left and right edges, half-way up: clear of its caption.
void ExpectColour(const Picture& pic, std::string_view name, const Color& colour) {
    Rect r = ElementRect(pic.width, pic.height, name);
    ASSERT_GT(r.width, 20) << name;
    for (float fx : {0.05f, 0.95f}) {
        int x = static_cast<int>(r.xMin() + r.width * fx);
        int y = static_cast<int>(r.center().y);
        Color c = pic.At(x, y);
        EXPECT_TRUE(Near(c, colour, 6.f / 255.f))
            << name << " at " << x << "," << y << ": " << c.r * 255 << " " << c.g * 255 << " " << c.b * 255;
    }
}

template <class F>
int Count(const Picture& pic, Rect r, F&& test) {
    int n = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
            if (x >= 0 && y >= 0 && x < pic.width && y < pic.height && test(pic.At(x, y))) ++n;
    return n;
}

TEST(MenuScreenshot, TheCardsTheSettingsTheLooksAndTheLoadingScreenShowWhatTheyShouldOnAPhoneAndADesktop) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed, so nothing can be drawn here (apt-get install xvfb xauth)";
    struct Window {
        int width, height;
    };
    for (Window win : {Window{540, 1170}, Window{1280, 720}}) {
        const std::string size = std::to_string(win.width) + "x" + std::to_string(win.height);
        SCOPED_TRACE(size);
        test::TempDir dir;
        const auto data = dir.path() / "data";
        {
            // A player who has been here before: the race at its fifth level, a look with a hat.
            SettingsStore store(data);
            store.SetInt(MyGameManager::MaxPassedLevel_PPK, 4);
            store.SetInt(PlayerLook_PPK, 5);
            ASSERT_TRUE(store.Save());
        }
        const auto menu = dir.path() / "menu.png", settings = dir.path() / "settings.png", looks = dir.path() / "looks.png";
        const auto loading = dir.path() / "loading.png";
        const auto log = dir.path() / "log.txt";
        const std::string command = "timeout 600 xvfb-run -a -s \"-screen 0 " + size + "x24\" " + ISLE_GAME_BINARY +
                                    " --scene Menu --mute --autoplay --log-events --frames 900 --window " + size + " --data-dir " +
                                    data.string() + " --screenshot-at menu:" + menu.string() +
                                    " --screenshot-at settings:" + settings.string() + " --screenshot-at looks:" +
                                    looks.string() + " --screenshot-at loading:" + loading.string() + " >" + log.string() + " 2>&1";
        int raw = std::system(command.c_str());
        std::stringstream out;
        out << std::ifstream(log).rdbuf();
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "the game failed under xvfb-run: " << command << "\n" << out.str();
        EXPECT_NE(out.str().find("SCENE ThrowRace loaded"), std::string::npos) << "the race's card did not lead to the race\n" << out.str();
        for (const auto& file : {menu, settings, looks, loading}) {
            Picture pic(file);
            ASSERT_NE(pic.pixels, nullptr) << "no readable PNG at " << file << "\n" << out.str();
            EXPECT_GT(pic.Colours(), 60u) << file;  // panels, text, a figure: not one cleared screen
        }

        Picture menuPic(menu);
        for (const menu::ModeCard& c : menu::ModeCards()) ExpectColour(menuPic, std::string("Card") + c.scene, c.color);
        // The race's card shows its level in white letters on its pill.
        const Rect pill = ElementRect(menuPic.width, menuPic.height, "LevelPill");
        EXPECT_GT(Count(menuPic, pill, [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }), 40);

        Picture settingsPic(settings);
        ExpectColour(settingsPic, "SoundButton", screens::colors::Continue);
        ExpectColour(settingsPic, "ResetButton", screens::colors::Retry);
        ExpectColour(settingsPic, "SettingsBack", screens::colors::Play);
        ExpectColour(settingsPic, "NameField", Color(0.95f, 0.95f, 0.97f));

        Picture looksPic(looks);
        ExpectColour(looksPic, "LookNIGHT", PlayerLooks()[5].cloth);
        ExpectColour(looksPic, "LookRED", PlayerLooks()[1].cloth);
        // The white frame marks the chosen swatch, and no other.
        const Rect chosen = ElementRect(looksPic.width, looksPic.height, "Chosen5");
        const Rect other = ElementRect(looksPic.width, looksPic.height, "Chosen0");
        auto white = [](Color c) { return c.r > 0.97f && c.g > 0.97f && c.b > 0.97f; };
        auto edge = [](Rect r) { return Rect{r.x, r.y, r.width, 5}; };
        EXPECT_GT(Count(looksPic, edge(chosen), white), static_cast<int>(chosen.width * 3));
        EXPECT_LT(Count(looksPic, edge(other), white), 5);
        // The figure under the swatches: its top hat and dark clothes, near black, in the middle.
        const Rect middle{looksPic.width * 0.3f, looksPic.height * 0.15f, looksPic.width * 0.4f, looksPic.height * 0.5f};
        EXPECT_GT(Count(looksPic, middle, [](Color c) { return c.r < 0.2f && c.g < 0.2f && c.b < 0.3f; }), 400)
            << "no figure in the chosen look";

        // The race's loading screen, its bar begun in the race's colour.
        Picture loadingPic(loading);
        const Rect bar = ElementRect(loadingPic.width, loadingPic.height, "Bar");
        const Color race = menu::ModeCards()[0].color;
        EXPECT_GT(Count(loadingPic, bar, [&](Color c) { return Near(c, race, 6.f / 255.f); }), 50) << "no progress on the bar";
        const Rect title = ElementRect(loadingPic.width, loadingPic.height, "Mode");
        EXPECT_GT(Count(loadingPic, title, [](Color c) { return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f; }), 200)
            << "no mode named on the loading screen";
    }
}

}  // namespace
}  // namespace isle
