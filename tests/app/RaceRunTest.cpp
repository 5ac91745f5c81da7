// The race's run flags: what they refuse, and a headless run that plays a level by itself and
// tells what happened, line by line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

#include "app/App.h"
#include "content/autoplay/RunReport.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

using ::testing::HasSubstr;

struct RaceRunResult {
    int status;
    std::string out, err;
};

// Runs the game inside the test process and catches both streams, so messages and exit status can
// be checked together.
RaceRunResult RunWith(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    int status = RunGame(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(RaceRun, BadRunFlagsExitWithStatusTwoAndSayWhy) {
    struct Case {
        std::vector<std::string_view> args;
        const char* message;
    };
    // The rows with a scene check rules that depend on it: dusk is well formed but not among
    // ThrowRace's moments, and Demo has no autoplay. The row with won names a real moment, so what
    // is refused there is taking a picture without a window. Likewise casual is a valid skill,
    // refused only because --autoplay is absent.
    const Case cases[] = {
        {{"--levels", "0"}, "--levels needs a whole number of at least 1, not '0'"},
        {{"--levels", "five"}, "--levels needs a whole number"},
        {{"--autoplay=yes"}, "--autoplay takes no value"},
        {{"--screenshot-at", "start"}, "--screenshot-at needs WHEN:FILE"},
        {{"--scene", "ThrowRace", "--screenshot-at", "dusk:x.png"}, "a moment (start, aim, boss, won, lost, pause, sky, card), not 'dusk'"},
        {{"--screenshot-at", "Dusk!:x.png"}, "a moment's name, not 'Dusk!'"},
        {{"--scene", "Demo", "--autoplay"}, "Demo cannot play itself"},
        {{"--autoplay-skill", "pro"}, "--autoplay-skill needs one of expert, casual, novice, idle, not 'pro'"},
        {{"--autoplay-skill", "casual"}, "--autoplay-skill says how --autoplay plays; add --autoplay"},
        {{"--level", "0"}, "--level needs a whole number of at least 1, not '0'"},
        {{"--screenshot-at", "0:x.png"}, "a frame of at least 1"},
        {{"--scene", "ThrowRace", "--headless", "--screenshot-at", "won:x.png"}, "--screenshot-at needs a window"},
    };
    for (const Case& c : cases) {
        RaceRunResult r = RunWith(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
}

TEST(RaceRun, ALevelAScenePlaysOtherwiseThanAskedIsSaidInOneLine) {
    struct Case {
        std::vector<std::string_view> scene;
        const char* line;  // empty: the level is played as asked, nothing said
    };
    // Level 99 is brought down to 12 and level 11 to 10, the last level of each scene. Asking for
    // exactly 12 is within range and must stay silent, which guards the boundary against being off
    // by one.
    const Case cases[] = {
        {{"--scene", "ThrowRace", "--level", "99"}, "isle-rush: --level 99: ThrowRace has 12 levels; playing level 12\n"},
        {{"--scene", "TubeRun", "--level", "11"}, "isle-rush: --level 11: TubeRun has 10 levels; playing level 10\n"},
        {{"--scene", "Menu", "--level", "3"},
         "isle-rush: --level 3: the menu's cards show the level reached; a mode played from it starts at level 3\n"},
        {{"--scene", "Demo", "--level", "2"}, "isle-rush: --level 2 is not used: Demo has no levels\n"},
        {{"--scene", "ThrowRace", "--level", "12"}, ""},
        {{"--scene", "BombDrive", "--level", "4"}, ""},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so progress saved by one run cannot change the level or the
        // messages of the next.
        test::TempDir dir;
        const std::string data = (dir.path() / "data").string();
        // Holds a view of data, which must therefore live until the run is over. Five frames are
        // enough, as the line does not depend on finishing a level.
        std::vector<std::string_view> args{"--headless", "--frames", "5", "--data-dir", data};
        args.insert(args.end(), c.scene.begin(), c.scene.end());
        RaceRunResult r = RunWith(args);
        EXPECT_EQ(r.status, 0) << r.err;
        // An empty string is found in any text, so the silent cases need a check of their own: no
        // mention of --level at all.
        if (*c.line) EXPECT_THAT(r.err, HasSubstr(c.line));
        else EXPECT_EQ(r.err.find("--level"), std::string::npos) << r.err;
    }
}

TEST(RaceRun, HeadlessAutoplayPlaysALevelAndPrintsItsFlow) {
    test::TempDir dir;
    auto data = (dir.path() / "data").string();
    // No frame count is given, so the run ends through --levels 1. No scene is named either, which
    // makes this a check that the default scene can play itself.
    RaceRunResult r = RunWith({"--headless", "--autoplay", "--levels", "1", "--log-events", "--data-dir", data});
    EXPECT_EQ(r.status, 0) << r.err;
    // Every game event a line of its own, in the order raised, and the level's line at its end.
    EXPECT_TRUE(std::regex_search(r.out, std::regex("EVENT [0-9]+ SectionStart -\n"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("EVENT [0-9]+ RAGDOLLDOWN Enemy\n")));
    // Any of the three outcomes will do; the test is about the line's form, not about how well the
    // autoplay does. The line break in front makes sure the level's line starts on its own.
    EXPECT_TRUE(std::regex_search(r.out, std::regex("\nLEVEL 1 (won|lost|ended) seconds=[0-9]+\\.[0-9]{2} score=[0-9]+\n")))
        << r.out;
    EXPECT_EQ(r.out.find("EVENT 0 "), std::string::npos) << "frames count from the first one";
}

TEST(RaceRun, LevelLinesReadTheSameForPeopleAndTools) {
    // The float nearest to 12.345 lies slightly above it, at about 12.3450003, so two decimals
    // give 12.35.
    EXPECT_EQ(autoplay::RunReport::LevelLine(3, "won", 12.345f, 7), "LEVEL 3 won seconds=12.35 score=7");
    // Zero seconds still print two decimals, the form the pattern in the test above expects.
    EXPECT_EQ(autoplay::RunReport::LevelLine(1, "ended", 0, 0), "LEVEL 1 ended seconds=0.00 score=0");
}

}  // namespace
}  // namespace isle
