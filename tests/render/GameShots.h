#pragma once
// The screenshot tests' shared set-up: a run of the game in a real window on a virtual display that
// saves pictures at named moments, and where an element of a scene's screens sits on a screen of
// that size, as the game lays it out.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Rect.h"
#include "render/ScreenPicture.h"
#include "support/EngineWorld.h"

namespace isle::test {

#define ISLE_SKIP_WITHOUT_XVFB()                                                                                  \
    if (!::isle::test::HaveXvfbRun())                                                                               \
    GTEST_SKIP() << "xvfb-run is not installed, so nothing can be drawn here (apt-get install xvfb xauth)"

struct GameRunOptions {
    std::string scene;                 // --scene
    std::string flags;                 // more flags, e.g. "--autoplay --levels 1"
    std::vector<std::string> moments;  // a picture at each of these moments
    int width = 540, height = 1170;    // a phone's portrait window
    int timeoutSeconds = 600;
};

// Runs the game once, muted, in a data folder of its own; the pictures and the log stay with the object.
class GameRun {
public:
    explicit GameRun(GameRunOptions options);

    bool ok() const { return ok_; }
    // The command and the game's output, for a failure's message.
    std::string Explain() const { return command_ + "\n" + log_; }
    const std::string& log() const { return log_; }
    std::filesystem::path Shot(const std::string& moment) const;

private:
    TempDir dir_;
    std::string command_;
    std::string log_;
    bool ok_ = false;
};

// Each moment's picture is there and shows a drawn scene: many colours, not one cleared screen.
void ExpectDrawnScenes(const GameRun& run, const std::vector<std::string>& moments);

// The element called `name` (under a parent called `parent`, when given) in the scene's screens on a
// screen of this size, hidden panels too.
Rect ElementRect(std::string_view scene, int width, int height, std::string_view name, std::string_view parent = {});

// The button's own colour fills it away from its label, near both ends.
void ExpectButtonColour(const Picture& pic, std::string_view scene, std::string_view name, const Color& colour);

// Pixels of the picture in a rectangle that pass a test.
int CountPixels(const Picture& pic, Rect area, const std::function<bool(Color)>& test);

}  // namespace isle::test
