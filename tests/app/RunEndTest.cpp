// How a run ends: its closing lines, its exit status as documented, and a stop asked for at any moment.
#include "app/App.h"
#include "app/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "support/TestWorld.h"

extern char** environ;

namespace isle {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string RunGameWith(std::vector<std::string_view> args, int* status = nullptr) {
    std::ostringstream out, err;
    int s = RunGame(args, out, err);
    if (status) *status = s;
    return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(RunEnd, TwoIdenticalRunsDifferOnlyInTheirWallTimeLine) {
    std::vector<std::string> runs[2];
    for (auto& lines : runs) {
        test::TempDir dir;
        std::string data = dir.path().string();
        lines = Lines(RunGameWith({"--headless", "--scene", "Demo", "--frames", "40", "--log-events", "--data-dir", data}));
    }
    for (auto& lines : runs) {
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "Isle Rush: 40 frames of Demo");
        EXPECT_THAT(lines.back(), ::testing::MatchesRegex("WALL seconds=[0-9.e-]+ ms_per_frame=[0-9.e-]+"));
        lines.pop_back();
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(RunEnd, TheExitStatusesReadTheSameInTheHelpTheReadmeAndTheCode) {
    EXPECT_THAT(RunGameWith({"--help"}), HasSubstr(kExitStatuses));
    std::ifstream readme(fs::path(ISLE_SOURCE_DIR) / "README.md");
    std::string text((std::istreambuf_iterator<char>(readme)), {});
    EXPECT_THAT(text, HasSubstr(kExitStatuses));
    // The statuses themselves: a bad command line, a save that fails, a run that went well.
    int status = -1;
    RunGameWith({"--headless", "--frames", "0"}, &status);
    EXPECT_EQ(status, 2);
    test::TempDir dir;
    std::ofstream(dir.path() / "file") << "";
    // A folder given on the command line is checked at start; the default one is found out at the save.
    RunGameWith({"--headless", "--frames", "2", "--data-dir", (dir.path() / "file" / "data").string()}, &status);
    EXPECT_EQ(status, 2);
    setenv("XDG_DATA_HOME", (dir.path() / "file").c_str(), 1);
    RunGameWith({"--headless", "--frames", "2"}, &status);
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(status, 1);
    RunGameWith({"--headless", "--frames", "2", "--data-dir", (dir.path() / "data").string()}, &status);
    EXPECT_EQ(status, 0);
}

// The real program, sent SIGTERM at moments from start-up on; here its settings path is a FIFO, which
// would hold a reading open for ever. Every time it must be gone within seconds.
TEST(RunEnd, SigtermStopsTheGameAtAnyMomentStartUpIncluded) {
    for (int delayMs : {0, 20, 100, 400, 1500}) {
        SCOPED_TRACE(delayMs);
        test::TempDir dir;
        fs::path data = dir.path() / "data";
        fs::create_directories(data);
        ASSERT_EQ(::mkfifo((data / "settings.json").c_str(), 0644), 0);
        std::string dataArg = data.string();
        const char* argv[] = {ISLE_GAME_BINARY, "--headless", "--data-dir", dataArg.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, ISLE_GAME_BINARY, &actions, nullptr, const_cast<char**>(argv), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(pid, SIGTERM);
        int raw = 0;
        bool gone = false;
        for (int i = 0; i < 200 && !gone; ++i) {
            gone = ::waitpid(pid, &raw, WNOHANG) == pid;
            if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!gone) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
        }
        ASSERT_TRUE(gone) << "still running 10 s after SIGTERM";
        // Stopped by its own hand (settings path refused: nothing saved) or, before it took the signal
        // over, by the signal.
        EXPECT_TRUE(WIFSIGNALED(raw) ? WTERMSIG(raw) == SIGTERM : WEXITSTATUS(raw) <= 1);
        struct stat st {};
        ASSERT_EQ(::lstat((data / "settings.json").c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it was";
    }
}

}  // namespace
}  // namespace isle
