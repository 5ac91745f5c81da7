#include "app/App.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "support/TestWorld.h"

namespace isle {
namespace {

using ::testing::HasSubstr;

struct GameRun {
    int status;
    std::string out, err;
};

GameRun RunWith(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    int status = RunGame(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(App, BadCommandLinesExitWithStatusTwoAndSayWhy) {
    struct Case {
        std::vector<std::string_view> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames", "many"}, "--frames needs a whole number"},
        {{"--scene", "Nowhere", "--headless"}, "unknown scene 'Nowhere'; known scenes: BombDrive, CrowdRun, Demo"},
        {{"--headless", "--screenshot", "x.png"}, "--screenshot needs a window"},
    };
    for (const Case& c : cases) {
        GameRun r = RunWith(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(App, HelpListsOptionsAndScenes) {
    GameRun r = RunWith({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.out, HasSubstr("--frames N"));
    EXPECT_THAT(r.out, HasSubstr("Scenes: BombDrive, CrowdRun, Demo"));
}

TEST(App, HeadlessRunPlaysTheFramesAndSavesTheSettings) {
    test::TempDir dir;
    auto data = (dir.path() / "data").string();
    GameRun r = RunWith({"--headless", "--scene", "Demo", "--frames", "30", "--data-dir", data});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("30 frames of Demo"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "settings.json"));
}

TEST(App, SettingsThatCannotBeSavedMakeTheRunFail) {
    GameRun r = RunWith({"--headless", "--frames", "2", "--data-dir", "/proc/isle-rush-cannot-write-here"});
    EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace isle

namespace isle {
namespace {

// The exit status a shell sees, from the real program.
TEST(App, TheProgramItselfExitsWithStatusTwoOnABadFlag) {
    int raw = std::system(ISLE_GAME_BINARY " --frames nope >/dev/null 2>&1");
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
}

}  // namespace
}  // namespace isle
