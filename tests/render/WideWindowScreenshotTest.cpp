// Opens every mode in a desktop's wide window (1280x720) on a virtual display and looks at its start
// screen as drawn: the PLAY button's colour where the wide layout puts it, and the title's letters
// in the title's place, drawn as tall as a phone draws them (a phone's layout squeezed into the
// window's height draws them a third smaller).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/bombdrive/BombDriveScene.h"
#include "content/crowdrun/CrowdRules.h"
#include "content/screens/ScreenKit.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "content/tuberun/TubeRunScene.h"
#include "render/GameShots.h"

namespace isle {
namespace {

using test::Picture;

TEST(WideWindowScreenshot, EveryModesStartScreenIsDrawnAtThePhonesLetterSizes) {
    ISLE_SKIP_WITHOUT_XVFB();
    struct Case {
        const char* scene;
        float titleSize;  // the start screen's title's font size
    };
    for (const Case& c : {Case{throwrace::kSceneName, 84}, Case{tuberun::kSceneName, 84}, Case{bombdrive::kSceneName, 80},
                          Case{crowdrun::kSceneName, 78}}) {
        SCOPED_TRACE(c.scene);
        test::GameRun run({.scene = c.scene, .flags = "--frames 40", .moments = {"start"}, .width = 1280, .height = 720});
        ASSERT_TRUE(run.ok()) << "the game failed under xvfb-run: " << run.Explain();
        Picture pic(run.Shot("start"));
        ASSERT_NE(pic.pixels, nullptr) << run.Explain();
        ASSERT_EQ(pic.width, 1280);
        test::ExpectButtonColour(pic, c.scene, "PlayButton", screens::colors::Play);

        // The rows of the title's place with its gold letters in them: from the top of its capitals
        // to their foot, about three quarters of the font size on the screen.
        const Rect title = test::ElementRect(c.scene, pic.width, pic.height, "Title", "StartScreen");
        ASSERT_GT(title.width, 100);
        auto gold = [](Color p) { return p.r > 0.85f && p.g > 0.6f && p.g < 0.9f && p.b < 0.35f; };
        int top = -1, bottom = -1;
        for (int y = static_cast<int>(title.yMin()); y < static_cast<int>(title.yMax()); ++y)
            if (test::CountPixels(pic, {title.xMin(), static_cast<float>(y), title.width, 1}, gold) >= 3) {
                if (bottom < 0) bottom = y;
                top = y;
            }
        ASSERT_GE(bottom, 0) << "no gold title in its place";
        // 720 / 800 of the phone's size: the wide layout's scale.
        EXPECT_GE(static_cast<float>(top - bottom + 1), 0.6f * c.titleSize * 0.9f) << "the title is drawn small";
    }
}

}  // namespace
}  // namespace isle
