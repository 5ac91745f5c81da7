/*
 * Checks generated names against the generator's own syllable tables. An exact check replays the
 * draws with a second random source of the same seed, while loops over many names search for a
 * valid split with a recursive helper. The last test follows a generated name into a label on the
 * first frame.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "game/ui/PlayerUIMgr.h"
#include "game/ui/RandomNameGenerator.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

using Gen = RandomNameGenerator;

std::string Cap(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// Whether `s` is `count` syllables of the table, concatenated, the first letter raised.
template <size_t N>
bool SplitsInto(const std::string& s, const std::array<const char*, N>& table, int count, std::string prefix = "") {
    if (count == 0) return Cap(prefix) == s;
    for (const char* syl : table) {
        std::string p = prefix + syl;
        // Backtracks: if the rest fails after this syllable, the next one is tried, since one
        // syllable may begin another. The length check cuts off prefixes already longer than the
        // name.
        if (p.size() <= s.size() && SplitsInto(s, table, count - 1, p)) return true;
    }
    return false;
}

TEST(RandomNameGenerator, FirstNameIsTwoDrawsCapitalised) {
    test::TestWorld w({.seed = 7});
    RandomSource same(7);
    // Replays the world's draws from the same seed. Two separate statements fix the order of the
    // draws, which the operands of a single + would leave unspecified.
    std::string expected = Gen::firstNameSyllables[same.Range(0, 20)];
    expected += Gen::firstNameSyllables[same.Range(0, 20)];
    EXPECT_EQ(Gen::CreateFirstName(), Cap(expected));

    for (int i = 0; i < 300; ++i) {
        std::string name = Gen::CreateFirstName();
        ASSERT_GE(name.size(), 4u) << name;
        ASSERT_LE(name.size(), 8u) << name;
        ASSERT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
        ASSERT_TRUE(SplitsInto(name, Gen::firstNameSyllables, 2)) << name;
    }
}

TEST(RandomNameGenerator, NewNameHasTwoOrThreeFirstAndOneOrTwoLastSyllablesAndLogsThem) {
    test::TestWorld w;
    for (int i = 0; i < 100; ++i) {
        std::string name = Gen::CreateNewName();
        auto space = name.find(' ');
        // Must stop here when no space is found: npos + 1 wraps to 0, and the whole name would
        // pass for the last name.
        ASSERT_NE(space, std::string::npos) << name;
        std::string first = name.substr(0, space), last = name.substr(space + 1);
        ASSERT_TRUE(SplitsInto(first, Gen::firstNameSyllables, 2) || SplitsInto(first, Gen::firstNameSyllables, 3)) << name;
        ASSERT_TRUE(SplitsInto(last, Gen::lastNameSyllables, 1) || SplitsInto(last, Gen::lastNameSyllables, 2)) << name;
        ASSERT_TRUE(w.Logged("First: " + first));
        ASSERT_TRUE(w.Logged("Last: " + last));
    }
}

TEST(PlayerUIMgr, LabelGetsAGeneratedNameAtFirstFrameUnlessSwitchedOff) {
    test::TestWorld w;
    for (bool random : {true, false}) {
        auto* bot = w.Create("Bot");
        auto* label = bot->AddComponent<TextLabel>([](TextLabel& l) { l.text = "Bot"; });
        bot->AddComponent<PlayerUIMgr>([&](PlayerUIMgr& m) {
            m.NamePlayerTMP = label;
            m.SetRandomName = random;
        });
        w.Step();
        if (random) EXPECT_TRUE(SplitsInto(label->text, Gen::firstNameSyllables, 2)) << label->text;
        else EXPECT_EQ(label->text, "Bot");
    }
}

}  // namespace
}  // namespace isle
