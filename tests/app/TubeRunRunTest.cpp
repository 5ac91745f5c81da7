// The tube race from the command line: a headless run that plays two levels by itself and tells
// what happened, line by line, and the picture moments it knows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

#include "app/App.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

using ::testing::HasSubstr;

TEST(TubeRunRun, HeadlessAutoplayPlaysTwoLevelsAndPrintsTheirFlow) {
    test::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    std::ostringstream out, err;
    const std::vector<std::string_view> args{"--scene", "TubeRun", "--headless", "--autoplay", "--levels", "2", "--log-events", "--data-dir", data};
    const int status = RunGame(args, out, err);
    EXPECT_EQ(status, 0) << err.str();
    const std::string o = out.str();
    EXPECT_TRUE(std::regex_search(o, std::regex("EVENT [0-9]+ SectionStart -\n"))) << o;
    EXPECT_TRUE(std::regex_search(o, std::regex("EVENT [0-9]+ TRIGGERTIMER [0-9]+\n")));
    EXPECT_TRUE(std::regex_search(o, std::regex("EVENT [0-9]+ ELEMINATE Bot[123]\n")));
    EXPECT_TRUE(std::regex_search(o, std::regex("EVENT [0-9]+ ADDTUBE Player\n")));
    EXPECT_TRUE(std::regex_search(o, std::regex("EVENT [0-9]+ CROSSEDLINE Player\n")));
    // The race keeps no score: a won level's line gives the player's place, first.
    EXPECT_TRUE(std::regex_search(o, std::regex("\nLEVEL 1 won seconds=[0-9]+\\.[0-9]{2} score=1\n"))) << o;
    EXPECT_TRUE(std::regex_search(o, std::regex("\nLEVEL 2 won seconds=[0-9]+\\.[0-9]{2} score=1\n"))) << o;
}

TEST(TubeRunRun, PictureMomentsAreTheModesOwn) {
    std::ostringstream out, err;
    const std::vector<std::string_view> args{"--scene", "TubeRun", "--screenshot-at", "aim:x.png"};
    EXPECT_EQ(RunGame(args, out, err), 2);
    EXPECT_THAT(err.str(), HasSubstr("start, stack, won"));
}

}  // namespace
}  // namespace isle
