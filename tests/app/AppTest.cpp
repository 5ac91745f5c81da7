#include "app/App.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The console a person reads carries the game's messages, not the lines a developer follows while
// working on it (the builder's count, the manager's start).
TEST(App, AHeadlessRaceShowsNoDevelopersLines) {
    test::TempDir dir;
    auto data = (dir.path() / "data").string();
    GameRun r = RunWith({"--headless", "--scene", "ThrowRace", "--frames", "90", "--data-dir", data});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("90 frames of ThrowRace"));
    for (const char* line : {"START METHOD --> END", "Enemies Total", "<Color="})
        EXPECT_THAT(r.out, ::testing::Not(HasSubstr(line))) << line;
}

// A folder that cannot keep the settings is told at start, before anything is played: one given
// with --data-dir stops the run as a bad value; the default one lets the game play on, warned, and
// the failed save at the end fails the run.
TEST(App, SettingsThatCannotBeSavedMakeTheRunFail) {
    test::TempDir dir;
    std::ofstream(dir.path() / "file") << "";
    struct Case {
        std::vector<std::string_view> args;
        const char* xdgDataHome;  // null: as it is
        int status;
        const char* message;
        bool played;
    };
    const std::string underFile = (dir.path() / "file" / "data").string(), file = (dir.path() / "file").string();
    const Case cases[] = {
        {{"--headless", "--frames", "2", "--data-dir", "/proc/isle-rush-cannot-write-here"}, nullptr, 2,
         "--data-dir /proc/isle-rush-cannot-write-here cannot keep the settings", false},
        {{"--headless", "--frames", "2", "--data-dir", underFile}, nullptr, 2, "cannot keep the settings (Not a directory)", false},
        {{"--headless", "--frames", "2"}, file.c_str(), 1, "this game's progress will not be kept", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.xdgDataHome) setenv("XDG_DATA_HOME", c.xdgDataHome, 1);
        std::ostringstream out, err;
        int status = 0;
        auto session = GameSession::Start(c.args, out, err, status);
        if (c.xdgDataHome) unsetenv("XDG_DATA_HOME");
        // Said before the first frame, not only when the run ends.
        EXPECT_THAT(err.str(), HasSubstr(c.message));
        ASSERT_EQ(session != nullptr, c.played);
        if (session) {
            while (session->Frame()) {
            }
            status = session->Finish();
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(out.str().find("2 frames of") != std::string::npos, c.played) << out.str();
    }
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
