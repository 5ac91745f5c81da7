// The bomb drive run from the command line: headless, playing itself, telling its flow line by line.

#include <gmock/gmock.h>

#include <regex>
#include <sstream>
#include <vector>

#include "app/App.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

TEST(BombDriveRun, HeadlessAutoplayPlaysALevelOnTheClockAndPrintsItsFlow) {
    test::TempDir dir;
    std::ostringstream out, err;
    const std::string data = (dir.path() / "data").string();
    const std::vector<std::string_view> args = {"--scene", "BombDrive", "--headless", "--mute", "--autoplay",
                                                "--levels", "1", "--log-events", "--data-dir", data};
    const int status = RunGame(args, out, err);
    const std::string o = out.str();
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_TRUE(std::regex_search(o, std::regex("EVENT [0-9]+ SectionStart -\n"))) << o;
    EXPECT_TRUE(std::regex_search(o, std::regex("EVENT [0-9]+ PREPAREBOMB PlayerVehicle\n")));
    EXPECT_TRUE(std::regex_search(o, std::regex("EVENT [0-9]+ PointUser -\n")));
    // The clock's end comes first, then its result in the same frame; the level's line says which.
    EXPECT_TRUE(std::regex_search(o, std::regex("EVENT ([0-9]+) SectionCompleted -\nEVENT \\1 (SectionCompleted Player|GameOver Player)\n")));
    EXPECT_TRUE(std::regex_search(o, std::regex("\nLEVEL 1 (won|lost) seconds=60\\.[0-9]{2} score=[0-9]+\n"))) << o;
    EXPECT_EQ(o.find("LEVEL 1 ended"), std::string::npos);
}

}  // namespace
}  // namespace isle
