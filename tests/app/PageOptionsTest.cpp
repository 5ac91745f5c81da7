/*
 * Follows a web page's query string into the argument list that the command line parser reads.
 * ArgsFromQuery decides only which names a page may use and how they are decoded; the values are
 * judged later by ParseCommandLine. Two tests therefore run both in turn, to show that a good
 * query ends in the right options and that a bad value gets through the first step and is refused
 * by the second.
 */
#include "app/PageOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "app/CommandLine.h"

namespace isle {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(PageOptions, TheQueryReadsAsTheCommandLine) {
    PageArgs p = ArgsFromQuery("?scene=ThrowRace&autoplay&levels=2&log-events&seed=7");
    ASSERT_FALSE(p.error) << *p.error;
    EXPECT_THAT(p.args, ElementsAre("--scene", "ThrowRace", "--autoplay", "--levels", "2", "--log-events", "--seed", "7"));
    // The views point into the strings of p.args, so p has to outlive them and stay unchanged.
    std::vector<std::string_view> words(p.args.begin(), p.args.end());
    ParsedCommandLine parsed = ParseCommandLine(words);
    ASSERT_FALSE(parsed.error) << *parsed.error;
    EXPECT_EQ(parsed.options.scene, "ThrowRace");
    EXPECT_TRUE(parsed.options.autoplay);
    EXPECT_EQ(parsed.options.levels, 2);
    EXPECT_TRUE(parsed.options.logEvents);
    EXPECT_EQ(parsed.options.seed, 7u);
}

TEST(PageOptions, EmptyPartsAndEncodedValuesAreRead) {
    EXPECT_TRUE(ArgsFromQuery("").args.empty());
    EXPECT_TRUE(ArgsFromQuery("?").args.empty());
    // Empty parts between ampersands are skipped, %20 becomes a space within one argument, and
    // autoplay=1 turns into the bare switch, since the command line refuses a switch with a value.
    EXPECT_THAT(ArgsFromQuery("?&&scene=Tube%20Run&&autoplay=1").args, ElementsAre("--scene", "Tube Run", "--autoplay"));
    // The leading question mark is optional. A plus reads as a space, while %2 lacks its second
    // digit and is kept as written.
    EXPECT_THAT(ArgsFromQuery("scene=a+b%2").args, ElementsAre("--scene", "a b%2"));
}

TEST(PageOptions, WhatThePageCannotTakeIsNamed) {
    struct Case {
        std::string_view query, message;
    };
    for (const Case& c : {Case{"?data-dir=/tmp", "does not take 'data-dir'"},
                          Case{"?headless", "does not take 'headless'"},
                          Case{"?screenshot=x.png", "does not take 'screenshot'"},
                          Case{"?autoplay=yes", "'autoplay' is a switch"}}) {
        PageArgs p = ArgsFromQuery(c.query);
        ASSERT_TRUE(p.error) << c.query;
        EXPECT_THAT(*p.error, HasSubstr(c.message)) << c.query;
    }
    // A value the command line refuses is refused by it, with its own message.
    PageArgs p = ArgsFromQuery("?levels=none");
    // The page step must let this through: levels is a name it takes, and "none" is not its to
    // judge.
    ASSERT_FALSE(p.error);
    std::vector<std::string_view> words(p.args.begin(), p.args.end());
    ParsedCommandLine parsed = ParseCommandLine(words);
    ASSERT_TRUE(parsed.error);
    EXPECT_THAT(*parsed.error, HasSubstr("--levels"));
}

}  // namespace
}  // namespace isle
