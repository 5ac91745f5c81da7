/*
 * Pins down how a list of arguments becomes either a set of options or an error text, and what the
 * usage text and the default data folder look like. The parsing tests go through the Parse helper
 * and look at the error first, since the options are compared only when there is none. The calls
 * are made directly, with no game started and no file written, so a failure here points at the
 * parsing rather than at a run.
 */
#include "app/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "content/BuiltInScenes.h"
#include "content/SceneRegistry.h"

namespace isle {
namespace {

using ::testing::HasSubstr;

// Lets a test write its arguments in braces. The views point at string literals, so they stay
// valid in the result as well.
ParsedCommandLine Parse(std::vector<std::string_view> args) { return ParseCommandLine(args); }

TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
    // Two options carry their value after an equals sign and the others take the next argument.
    // The switch --headless stands right before --frames=120, so a switch that swallowed the
    // following argument would lose the frame count.
    auto p = Parse({"--scene", "Demo", "--headless", "--frames=120", "--seed", "42", "--data-dir", "/tmp/d",
                    "--window", "720x1280", "--screenshot=shot.png", "--mute"});
    ASSERT_FALSE(p.error) << *p.error;
    EXPECT_EQ(p.options.scene, "Demo");
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 120);
    EXPECT_EQ(p.options.seed, 42u);
    EXPECT_EQ(p.options.dataDir, "/tmp/d");
    EXPECT_EQ(p.options.windowWidth, 720);
    EXPECT_EQ(p.options.windowHeight, 1280);
    EXPECT_EQ(p.options.screenshot, "shot.png");
    EXPECT_TRUE(p.options.mute);
    EXPECT_FALSE(p.options.help);
}

TEST(CommandLine, DefaultsToAPortraitWindowThatRunsUntilClosed) {
    auto p = Parse({});
    ASSERT_FALSE(p.error);
    EXPECT_TRUE(p.options.scene.empty());
    EXPECT_FALSE(p.options.headless);
    // Zero can only mean that no count was given, because --frames 0 is refused in the table
    // below.
    EXPECT_EQ(p.options.frames, 0);
    EXPECT_LT(p.options.windowWidth, p.options.windowHeight);
}

TEST(CommandLine, RefusesWhatItCannotUseWithAMessageNamingIt) {
    struct Case {
        std::vector<std::string_view> args;
        const char* message;
    };
    // Several rows sit on an edge: 12abc starts as a number but has a tail, the row of nines is
    // too large for an integer type, and 0x100 is no hexadecimal number but a width of 0 and a
    // height of 100, so it has the right form and fails on its range. Fragments such as "not '-5'"
    // check only that the message quotes the value.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"Demo"}, "unexpected argument 'Demo'"},
        {{"--frames"}, "--frames needs a value (N)"},
        {{"--frames", "0"}, "--frames needs a whole number of at least 1, not '0'"},
        {{"--frames", "-5"}, "not '-5'"},
        {{"--frames", "12abc"}, "not '12abc'"},
        {{"--frames", "99999999999999999999999"}, "--frames needs a whole number"},
        {{"--seed", "x"}, "--seed needs a whole number of 0 or more, not 'x'"},
        {{"--window", "540"}, "--window needs a size like 540x1170, not '540'"},
        {{"--window", "540x"}, "not '540x'"},
        {{"--window", "0x100"}, "--window sides must be between"},
        {{"--window", "100000x100"}, "--window sides must be between"},
        {{"--scene="}, "--scene needs a scene name"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--screenshot"}, "--screenshot needs a value (FILE)"},
    };
    for (const Case& c : cases) {
        auto p = Parse(c.args);
        // Stops the test at the first accepted case, because the next line dereferences the error.
        ASSERT_TRUE(p.error) << "accepted: " << c.args[0];
        EXPECT_THAT(*p.error, HasSubstr(c.message)) << c.args[0];
    }
}

TEST(CommandLine, UsageListsEveryOption) {
    std::string usage = UsageText("isle-rush");
    for (const char* flag : {"--scene NAME", "--headless", "--frames N", "--seed N", "--data-dir DIR", "--window WxH",
                             "--screenshot FILE", "--help"})
        EXPECT_THAT(usage, HasSubstr(flag));
}

// A player looking for a scene's picture moments finds them in --help, for every scene that has any.
TEST(CommandLine, UsageNamesEveryScenesPictureMoments) {
    SceneRegistry registry;
    RegisterBuiltInScenes(registry);
    const std::string usage = UsageText("isle-rush");
    for (const std::string& name : registry.Names()) {
        const SceneEntry* entry = registry.Find(name);
        // A scene without moments would leave only the colon and space to look for, which proves
        // nothing.
        if (entry->moments.empty()) continue;
        // The colon and space tie the match to the start of a list, so names that merely end a
        // longer list do not count.
        EXPECT_THAT(usage, HasSubstr(": " + entry->MomentNames())) << name;
    }
}

TEST(CommandLine, DataFolderFollowsTheUsersDataHome) {
    EXPECT_EQ(DefaultDataDir("/x/data", "/home/p"), "/x/data/isle-rush");
    // A missing, empty or relative data home falls back to .local/share under the home folder; a
    // relative one would otherwise depend on where the game was started.
    EXPECT_EQ(DefaultDataDir(nullptr, "/home/p"), "/home/p/.local/share/isle-rush");
    EXPECT_EQ(DefaultDataDir("", "/home/p"), "/home/p/.local/share/isle-rush");
    EXPECT_EQ(DefaultDataDir("relative/dir", "/home/p"), "/home/p/.local/share/isle-rush");
}

}  // namespace
}  // namespace isle
