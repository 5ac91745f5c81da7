// A scene's drawing made ready during the loading screen's frames, in a real GL context: the next
// scene's renderer sends its meshes to the GPU and uses each program in each state before its first
// frame, beside the running scene's renderer in the same window, without touching that scene's
// picture, and its first frame then shows what an unprepared one shows with nothing left to send.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/demo/DemoScene.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "render/Gl.h"
#include "render/GlRenderer.h"
#include "render/GameShots.h"
#include "render/Window.h"

namespace isle {
namespace {

constexpr int kWidth = 180, kHeight = 320;

bool InADisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Runs the current test again in this program inside a virtual display; its exit status and output.
int RunAgainInAVirtualDisplay(std::string& output) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    test::TempDir dir;
    const std::filesystem::path log = dir.path() / "run.log";
    // The GL driver keeps allocations of its own until the process ends; the game's memory is
    // watched by the other tests.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s '-screen 0 " +
                                std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24' '" + self.string() +
                                "' --gtest_filter=" + name + " > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    output = command + "\n" + text.str();
    return status;
}

// The demo scene (lit shapes under fog, lines, a trail, sparks, a world label, a screen panel with
// labels) in a world of its own, with its renderer in the window's context: drawing with the
// programs and font of `drawing` (made by the first renderer given it), or with its own.
struct DemoWorld {
    std::unique_ptr<World> world;
    GlRenderer* renderer = nullptr;

    explicit DemoWorld(std::shared_ptr<GlRenderer::Shared>* drawing = nullptr) {
        WorldOptions options;
        options.captureFramerate = 60;
        world = std::make_unique<World>(options);
        renderer = &world->GetSystem<GlRenderer>();
        std::string error;
        EXPECT_TRUE(drawing ? renderer->Init(*drawing, error) : renderer->Init(error)) << error;
        renderer->SetDrawableSize(kWidth, kHeight);
        world->GetSystem<DisplaySettings>().SetWindowSize(kWidth, kHeight);
        world->MakeCurrent();
        BuildDemoScene(*world);
    }
};

std::vector<uint8_t> Pixels() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// Distinct colours: a drawn scene has many, a cleared screen one.
size_t Colours(const std::vector<uint8_t>& rgba) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) seen.insert((uint32_t(rgba[i]) << 16) | (uint32_t(rgba[i + 1]) << 8) | rgba[i + 2]);
    return seen.size();
}

TEST(ScenePreparation, TheNextSceneIsMadeReadyToDrawUnseenAndItsFirstFrameShowsTheSame) {
    if (!InADisplay()) {
        ISLE_SKIP_WITHOUT_XVFB();
        std::string output;
        EXPECT_EQ(RunAgainInAVirtualDisplay(output), 0) << output;
        return;
    }
    std::string error;
    std::unique_ptr<Window> window = Window::Open({"Isle Rush", kWidth, kHeight}, error);
    ASSERT_TRUE(window) << error;
    ASSERT_EQ(window->DrawableWidth(), kWidth);
    ASSERT_EQ(window->DrawableHeight(), kHeight);

    // The running scene draws its frame; the next one, drawing with the same programs, is prepared
    // after it, a piece at a time.
    std::shared_ptr<GlRenderer::Shared> drawing;
    DemoWorld running(&drawing);
    ASSERT_TRUE(drawing);
    running.world->Step();
    const std::vector<uint8_t> shown = Pixels();
    DemoWorld next(&drawing);
    int pieces = 1;
    while (!next.renderer->Prepare([] { return false; })) ++pieces;
    EXPECT_GT(pieces, 3) << "one piece a call: its meshes, then each program in each state";
    EXPECT_EQ(Pixels(), shown) << "preparing the next scene changed the running scene's picture";
    // Asked again once done, there is nothing more to do.
    EXPECT_TRUE(next.renderer->Prepare([] { return true; }));

    // Its first frame sends nothing more to the GPU and shows what the same scene unprepared, with
    // programs of its own, shows.
    next.world->Step();
    const GlRenderer::Stats prepared = next.renderer->LastFrame();
    const std::vector<uint8_t> preparedPicture = Pixels();
    DemoWorld unprepared;
    unprepared.world->Step();
    const GlRenderer::Stats plain = unprepared.renderer->LastFrame();
    EXPECT_EQ(prepared.meshUploads, 0);
    EXPECT_GT(plain.meshUploads, 0);
    EXPECT_GT(prepared.meshDraws, 0);
    EXPECT_EQ(prepared.meshDraws, plain.meshDraws);
    EXPECT_EQ(prepared.spriteVertices, plain.spriteVertices);
    EXPECT_EQ(preparedPicture, Pixels()) << "a prepared scene's first frame differs from an unprepared one's";
    EXPECT_GT(Colours(preparedPicture), 20u);

    // The running scene's next frame is drawn as it would be with no preparation in between,
    // whatever that left set.
    running.world->Step();
    const std::vector<uint8_t> runningNext = Pixels();
    unprepared.world->Step();
    EXPECT_EQ(runningNext, Pixels());
}

}  // namespace
}  // namespace isle
