// The analytics outbox holds whole records only, stays small, and counts what it had to drop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include "game/analytics/AnalyticsClients.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so that sizes and comparisons are exact. A missing file
// reads as an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream closes on return, so the text is on file before an
// outbox opens it.
void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Every line of the file is a whole JSON record.
void ExpectWholeRecords(const fs::path& file) {
    // The text stays in a local because the contents read from it are views that must not outlive
    // it.
    std::string text = ReadFile(file);
    // An empty file passes. When this ASSERT fails it leaves only this helper, and the calling
    // test carries on.
    ASSERT_TRUE(text.empty() || text.back() == '\n') << "ends inside a record";
    OutboxContents c = ReadOutbox(text);
    EXPECT_EQ(c.unreadable, 0u);
    EXPECT_EQ(c.tornBytes, 0u);
}

// The file-size limit stands in for a full disk: a write stops part-way, and the next one fails.
struct FileSizeLimit {
    // Holds the limits found on entry so that the destructor can put them back. The limit covers
    // every file the process writes, so an instance should live only around the writes meant to
    // fail.
    rlimit old{};
    void (*oldHandler)(int);
    explicit FileSizeLimit(rlim_t bytes) {
        // The default action of SIGXFSZ ends the process. With the signal ignored, a write past
        // the limit fails with an ordinary error instead, which the outbox can then handle.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        // Only the soft limit is lowered. Lowering the hard one as well could not be undone by an
        // ordinary user.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal handler does, so there is no moment when a write
        // could hit the low limit with the default action in force.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
};

TEST(AnalyticsOutbox, AWriteThatCannotCompleteIsCutBackToTheLastWholeRecord) {
    test::TestWorld w;
    AnalyticsOutbox outbox(w.dataDir());
    ASSERT_TRUE(outbox.Append({{"kind", "progression"}, {"status", "start"}}));
    ASSERT_TRUE(outbox.Append({{"kind", "progression"}, {"status", "complete"}}));
    // The bytes of two whole records, which the file must match again after the failed writes.
    std::string before = ReadFile(outbox.path());
    {
        // The limit is 10 bytes past the present end, so the third record starts to go in and
        // stops inside its text.
        FileSizeLimit full(before.size() + 10);  // room for a few bytes of the next record
        EXPECT_FALSE(outbox.Append({{"kind", "progression"}, {"status", "fail"}}));
        EXPECT_FALSE(outbox.Append({{"kind", "progression"}, {"status", "fail"}}));
    }
    // Byte for byte the same: the part of the record that did fit has been cut off again.
    EXPECT_EQ(ReadFile(outbox.path()), before);
    // Each comparison adds 1 or 0, so two failed appends that warn only once leave the count at 1.
    int warned = 0;
    for (auto& e : w.console().Entries())
        warned += e.text.find("could not be written to " + outbox.path().string() + " (File too large); the outbox was "
                              "cut back to its last whole record") != std::string::npos;
    EXPECT_EQ(warned, 1) << "once while the disk stays full";
    // The same outbox object works again once the limit is lifted, without being reopened.
    ASSERT_TRUE(outbox.Append({{"kind", "progression"}, {"status", "start"}}));
    ExpectWholeRecords(outbox.path());
}

TEST(AnalyticsOutbox, ARecordCutShortBeforeIsRemovedWhenTheOutboxOpens) {
    test::TestWorld w;
    fs::path file = w.dataDir() / AnalyticsOutbox::FileName;
    // One whole line, then 14 bytes of a second record with no line break. Appending straight
    // after them would join the new record to the fragment and make one unreadable line of both.
    WriteFile(file, "{\"kind\":\"app_init\"}\n{\"kind\":\"progr");
    AnalyticsOutbox outbox(w.dataDir());
    ASSERT_TRUE(outbox.Append({{"kind", "app_activate"}}));
    ExpectWholeRecords(file);
    std::string text = ReadFile(file);
    OutboxContents c = ReadOutbox(text);  // views into the text
    // The first record and the newly appended one; the fragment between them is gone.
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[0], "{\"kind\":\"app_init\"}");
}

TEST(AnalyticsOutbox, StaysWithinItsBoundDroppingTheOldestAndCountingThem) {
    test::TestWorld w;
    // Five hundred records of two fields and a time come to far more than 4096 bytes, so older
    // ones have to go along the way.
    constexpr size_t kBound = 4096;
    constexpr int kRecords = 500;
    {
        AnalyticsOutbox outbox(w.dataDir(), kBound);
        for (int i = 0; i < kRecords; ++i) {
            ASSERT_TRUE(outbox.Append({{"kind", "progression"}, {"progression", "Level " + std::to_string(i)}}));
            // Measured after each append and not just at the end, so the file may not grow past
            // the bound even for a while.
            ASSERT_LE(fs::file_size(outbox.path()), kBound);
        }
    }
    AnalyticsOutbox reopened(w.dataDir(), kBound);  // the count carries over to the next launch
    ASSERT_TRUE(reopened.Append({{"kind", "progression"}, {"progression", "Level " + std::to_string(kRecords)}}));
    std::string text = ReadFile(reopened.path());
    OutboxContents c = ReadOutbox(text);
    ASSERT_GT(c.records.size(), 10u);
    // Each record appended is either still there or counted as dropped, 501 in all. If 40 were
    // kept, the count would be 461 and the first one kept would be Level 461.
    EXPECT_EQ(c.dropped + c.records.size(), static_cast<size_t>(kRecords + 1));
    // The count is the first line of the file and is not itself listed among the records.
    EXPECT_TRUE(text.starts_with("{\"dropped\":" + std::to_string(c.dropped) + ",\"kind\":\"outbox_dropped\"}\n"));
    // The newest are kept, in order.
    for (size_t i = 0; i < c.records.size(); ++i) {
        auto record = nlohmann::json::parse(c.records[i]);
        EXPECT_EQ(record["progression"], "Level " + std::to_string(c.dropped + i));
    }
}

// A record is written as the JSON object of its fields and its time, names in order, whatever the
// texts hold (a quote, a line break, a name not in ASCII, bad UTF-8, a field given twice).
TEST(AnalyticsOutbox, EachRecordIsItsFieldsAsOneJsonObject) {
    struct Case {
        std::vector<OutboxField> fields;
        // The time depends on the clock, so it is left out here and checked separately for its
        // shape.
        nlohmann::json expected;  // without the time
    };
    // The byte ff cannot occur in valid UTF-8. The record is expected to hold the replacement
    // character U+FFFD in its place, which is the bytes ef bf bd.
    const std::string badUtf8 = "Zed\xff";
    const Case cases[] = {
        {{{"kind", "progression"}, {"status", "start"}, {"progression", "Level 3"}},
         {{"kind", "progression"}, {"progression", "Level 3"}, {"status", "start"}}},
        {{{"kind", "app_event"}, {"event", "say \"hi\"\n\\"}}, {{"kind", "app_event"}, {"event", "say \"hi\"\n\\"}}},
        {{{"kind", "app_event"}, {"event", "Zoë"}}, {{"kind", "app_event"}, {"event", "Zoë"}}},
        {{{"kind", "app_event"}, {"event", badUtf8}}, {{"kind", "app_event"}, {"event", "Zed\xef\xbf\xbd"}}},
        {{{"kind", "a"}, {"kind", "b"}}, {{"kind", "b"}}},
    };
    test::TestWorld w;
    AnalyticsOutbox outbox(w.dataDir());
    for (const Case& c : cases) ASSERT_TRUE(outbox.Append(std::span<const OutboxField>(c.fields)));
    const std::string text = ReadFile(outbox.path());
    OutboxContents got = ReadOutbox(text);
    ASSERT_EQ(got.records.size(), std::size(cases));
    for (size_t i = 0; i < got.records.size(); ++i) {
        SCOPED_TRACE(got.records[i]);
        nlohmann::json record = nlohmann::json::parse(got.records[i]);
        ASSERT_TRUE(record["time"].is_string());
        // The dots match any character, so this checks the length and the separators but not that
        // the rest are digits.
        EXPECT_THAT(record["time"].get<std::string>(), ::testing::MatchesRegex("....-..-..T..:..:..\\....Z"));
        nlohmann::json expected = cases[i].expected;
        // The record's own time is copied over so that the two objects can be compared whole,
        // which also catches a field too many.
        expected["time"] = record["time"];
        EXPECT_EQ(record, expected);
        // Comparing parsed objects ignores the order of names and the way text is escaped;
        // comparing the text covers both.
        EXPECT_EQ(got.records[i], expected.dump()) << "written as the JSON library writes it";
    }
}

TEST(AnalyticsOutbox, ReadingTellsRecordsFromWhatIsNot) {
    struct Case {
        std::string text;
        size_t records;
        uint64_t dropped;
        size_t unreadable, torn;
    };
    // In the last case the array, the plain words and the empty line are the three unreadable
    // ones, and the four bytes after the last line break count as torn. A negative dropped count
    // makes its line unreadable and adds nothing to the total.
    const Case cases[] = {
        {"", 0, 0, 0, 0},
        {"{\"kind\":\"a\"}\n{\"kind\":\"b\"}\n", 2, 0, 0, 0},
        {"{\"kind\":\"outbox_dropped\",\"dropped\":7}\n{\"kind\":\"a\"}\n", 1, 7, 0, 0},
        {"{\"kind\":\"outbox_dropped\",\"dropped\":-7}\n", 0, 0, 1, 0},
        {"[1]\nnot json\n\n{\"kind\":\"a\"}\n{\"ki", 1, 0, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OutboxContents got = ReadOutbox(c.text);
        EXPECT_EQ(got.records.size(), c.records);
        EXPECT_EQ(got.dropped, c.dropped);
        EXPECT_EQ(got.unreadable, c.unreadable);
        EXPECT_EQ(got.tornBytes, c.torn);
    }
}

TEST(AnalyticsOutbox, AGameThatPlaysWithoutSavingKeepsNoReports) {
    test::TestWorld first;
    // The first world already holds the folder, so this second store finds it taken.
    SettingsStore second(first.dataDir());  // a second game on the same folder
    ASSERT_TRUE(second.FolderHeldElsewhere());
    auto client = AppEventsClient::Default();
    // No callbacks are given, so the outcome is read from IsInitialized.
    client->Init(nullptr, nullptr);
    EXPECT_FALSE(client->IsInitialized());
    // Beyond refusing to start, the client must not leave even an empty file in a folder held by
    // another game.
    EXPECT_FALSE(fs::exists(first.dataDir() / AnalyticsOutbox::FileName));
}

}  // namespace
}  // namespace isle
