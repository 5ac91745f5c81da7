// Plays the bomb drive in a real window on a virtual display and looks at its pictures: the car on
// the arena with the joystick out, a bomb in flight, the split screen of two players, the won screen.

#include <gtest/gtest.h>

#include "content/bombdrive/BombDriveScene.h"
#include "content/bombdrive/Look.h"
#include "content/throwrace/Palette.h"
#include "render/GameShots.h"

namespace isle {
namespace {

using test::CountPixels;
using test::Near;
using test::Picture;

bool Bluish(Color c) { return c.b > c.r + 0.25f && c.b > c.g + 0.1f && c.b > 0.5f && c.r < 0.45f; }

TEST(BombDriveScreenshot, TheCarTheJoystickABombInFlightTheSplitScreenAndTheWonScreen) {
    ISLE_SKIP_WITHOUT_XVFB();
    // The first level is won on its clock; the game's own player asks for a second player on the next
    // level's card, and the run stops soon after the split screen is pictured.
    test::GameRun run({.scene = bombdrive::kSceneName,
                       .flags = "--autoplay --frames 4600",
                       .moments = {"drive", "bomb", "split", "won"},
                       .timeoutSeconds = 900});
    ASSERT_TRUE(run.ok()) << "the game failed under xvfb-run: " << run.Explain();
    test::ExpectDrawnScenes(run, {"drive", "bomb", "split", "won"});

    // The joystick's knob is a near-white disc in its area; the player's blue car is in the middle.
    Picture drivePic(run.Shot("drive"));
    const Rect area = test::ElementRect(bombdrive::kSceneName, drivePic.width, drivePic.height, "JoystickArea");
    ASSERT_GT(area.width, 100);
    EXPECT_GT(CountPixels(drivePic, area, [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }), 800)
        << "no joystick knob";
    const Rect middle(drivePic.width * 0.25f, drivePic.height * 0.25f, drivePic.width * 0.5f, drivePic.height * 0.5f);
    EXPECT_GT(CountPixels(drivePic, middle, Bluish), 300) << "no player's car";

    // Two views: the sky shows at the top of each half, under the display and under the seam.
    Picture splitPic(run.Shot("split"));
    const Color sky = bombdrive::colors::Sky;
    auto skyRow = [&](float fromTop) {
        const Rect band(0, splitPic.height * (1 - fromTop) - 12, static_cast<float>(splitPic.width), 12);
        return CountPixels(splitPic, band, [&](Color c) { return Near(c, sky, 30.f / 255.f); });
    };
    EXPECT_GT(skyRow(0.51f), 300) << "no second view below the seam";
    EXPECT_GT(CountPixels(splitPic, Rect(0, splitPic.height * 0.5f, static_cast<float>(splitPic.width), splitPic.height * 0.5f), Bluish), 150)
        << "no first player's car in the top view";

    // The won screen's button in its own colour.
    Picture wonPic(run.Shot("won"));
    const Rect button = test::ElementRect(bombdrive::kSceneName, wonPic.width, wonPic.height, "ContinueButton");
    ASSERT_GT(button.width, 20);
    const Color c = wonPic.At(static_cast<int>(button.xMin() + button.width * 0.06f), static_cast<int>(button.center().y));
    EXPECT_TRUE(Near(c, throwrace::ui::ContinueButton, 6.f / 255.f)) << c.r * 255 << " " << c.g * 255 << " " << c.b * 255;
}

}  // namespace
}  // namespace isle
