/*
 * Plays the game binary on a virtual display through a shell command and helps tests judge the
 * pictures it leaves. A GameRun does all its work in its constructor, which blocks until the game
 * ends or times out; log and pictures are read afterwards. Element positions don't come from that
 * run: the scene is built again in a TestWorld at the picture's size and its layout is read there.
 */
#include "render/GameShots.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "content/BuiltInScenes.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "support/TestWorld.h"

namespace isle::test {

GameRun::GameRun(GameRunOptions o) {
    const std::string size = std::to_string(o.width) + "x" + std::to_string(o.height);
    const auto logFile = dir_.path() / "log.txt";
    command_ = "timeout " + std::to_string(o.timeoutSeconds) + " xvfb-run -a -s \"-screen 0 " + size + "x24\" " + ISLE_GAME_BINARY +
               " --scene " + o.scene + " --mute " + o.flags + " --window " + size + " --data-dir " + (dir_.path() / "data").string();
    for (const std::string& m : o.moments) command_ += " --screenshot-at " + m + ":" + Shot(m).string();
    // The order matters: stderr is sent to wherever stdout points by then, which is the log.
    command_ += " >" + logFile.string() + " 2>&1";
    const int raw = std::system(command_.c_str());
    std::stringstream out;
    out << std::ifstream(logFile).rdbuf();
    log_ = out.str();
    // The exit status means something only after a normal exit, so WIFEXITED is asked first. A
    // timeout gives a non-zero status and so counts as failure.
    ok_ = WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

std::filesystem::path GameRun::Shot(const std::string& moment) const { return dir_.path() / (moment + ".png"); }

void ExpectDrawnScenes(const GameRun& run, const std::vector<std::string>& moments) {
    for (const std::string& m : moments) {
        Picture pic(run.Shot(m));
        // A failed ASSERT leaves only this function: later moments go unchecked, but the calling
        // test runs on.
        ASSERT_NE(pic.pixels, nullptr) << "no readable picture of " << m << "\n" << run.Explain();
        EXPECT_GT(pic.Colours(), 200u) << m;
    }
}

Rect ElementRect(std::string_view scene, int width, int height, std::string_view name, std::string_view parent) {
    TestWorld w;
    // Set before the scene is built, so that the rectangle fits the picture's pixels.
    w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
    SceneRegistry registry;
    RegisterBuiltInScenes(registry);
    registry.Build(scene, w.world());
    for (auto& go : w->Objects()) {
        if (go->name != name) continue;
        const Transform* up = go->transform()->Parent();
        // An empty parent accepts any match; otherwise an object without a parent is passed over.
        if (!parent.empty() && !(up && up->gameObject()->name == parent)) continue;
        if (auto* r = go->GetComponent<RectTransform>()) return r->ScreenRect();
    }
    // ExpectButtonColour's width check turns this empty result into a failure.
    return Rect{};
}

void ExpectButtonColour(const Picture& pic, std::string_view scene, std::string_view name, const Color& colour) {
    const Rect r = ElementRect(scene, pic.width, pic.height, name);
    ASSERT_GT(r.width, 20) << name;
    // Samples near both ends at mid-height: a button 200 wide starting at x = 100 is read near 112
    // and 288.
    for (float fx : {0.06f, 0.94f}) {
        const int x = static_cast<int>(r.xMin() + r.width * fx);
        const int y = static_cast<int>(r.center().y);
        const Color c = pic.At(x, y);
        EXPECT_TRUE(Near(c, colour, 6.f / 255.f))
            << name << " at " << x << "," << y << ": " << c.r * 255 << " " << c.g * 255 << " " << c.b * 255;
    }
}

int CountPixels(const Picture& pic, Rect area, const std::function<bool(Color)>& test) {
    int n = 0;
    for (int y = static_cast<int>(area.yMin()); y < static_cast<int>(area.yMax()); ++y)
        for (int x = static_cast<int>(area.xMin()); x < static_cast<int>(area.xMax()); ++x)
            if (x >= 0 && y >= 0 && x < pic.width && y < pic.height && test(pic.At(x, y))) ++n;
    return n;
}

}  // namespace isle::test
