/*
 * Checks how level flow events and level results become analytics calls. Where the order of calls
 * matters, a recording client is handed over while the component is being added, and its list of
 * calls is compared. Where no client is given, the records go to the outbox file in the world's
 * data folder and are parsed back from there. The expectations follow straight after AddComponent
 * or Trigger with no step between, so both must have done their reporting by the time they return.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/analytics/AppEventsMgr.h"
#include "game/analytics/LevelAnalytics.h"
#include "game/core/MyGameManager.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

// A missing file reads as an empty list, because the first getline already fails. A line that is
// not whole JSON makes parse throw, which fails the calling test, so each entry returned is a
// complete record.
std::vector<nlohmann::json> ReadOutbox(const std::filesystem::path& dir) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / AnalyticsOutbox::FileName);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(LevelAnalytics, TheLevelFlowIsReported) {
    test::TestWorld w;
    // The level number is a static member, so it can be set with no game manager in the world. It
    // has to be set before the events, since the report texts are built from it.
    MyGameManager::CurLevelNum = 3;
    auto recorder = std::make_shared<RecordingProgressClient>();
    w.Create("Analytics")->AddComponent<LevelAnalytics>([&](LevelAnalytics& a) { a.client = recorder; });
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("SectionCompleted");  // no value: still complete
    GameEvent::Trigger("GameOver", "Runner2");  // anyone's: still failed
    GameEvent::Trigger("GameOver");
    GameEvent::Trigger("LASTHOLE", "Player");
    // Five events give four reports after the init: LASTHOLE adds none, and each of the two
    // GameOver events adds its own fail.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"init", "progression start Level 3",
                                                         "progression complete Level 3", "progression fail Level 3",
                                                         "progression fail Level 3"}));
}

// The number in the complete report is the level number when the report is made: the level just
// played when the reporter listens before the game manager, the next one when it listens after.
TEST(LevelAnalytics, TheCompletedLevelDependsOnTheListeningOrder) {
    for (bool reporterFirst : {true, false}) {
        SCOPED_TRACE(reporterFirst ? "reporter first" : "game manager first");
        test::TestWorld w;
        auto recorder = std::make_shared<RecordingProgressClient>();
        // Both passes add the reporter through this one lambda, so its place relative to the game
        // manager is the only thing that differs between them.
        auto addReporter = [&] {
            w.Create("Analytics")->AddComponent<LevelAnalytics>([&](LevelAnalytics& a) { a.client = recorder; });
        };
        if (reporterFirst) addReporter();
        w.Create("GameManager")->AddComponent<MyGameManager>();
        if (!reporterFirst) addReporter();
        GameEvent::Trigger("SectionCompleted", "Player");
        // The level number starts at 0 in both passes. A reporter added first still reads 0; one
        // added second reads 1, because the manager has already raised it. Only the last call is
        // compared, as the init comes before it.
        EXPECT_EQ(recorder->calls.back(), reporterFirst ? "progression complete Level 0" : "progression complete Level 1");
    }
}

TEST(LevelAnalytics, ReportsGoToTheOutboxOneLineEach) {
    // Declared outside the inner block so that the folder outlives the first world and the second
    // one finds the same file.
    test::TempDir data;
    {
        test::TestWorld w({.dataDir = data.path()});
        MyGameManager::CurLevelNum = 0;
        w.Create("Analytics")->AddComponent<LevelAnalytics>();
        GameEvent::Trigger("SectionStart");
        // Nothing waits for a flush: the line is in the file while the game still runs.
        auto lines = ReadOutbox(data.path());
        // The two lines are the init record and the start report. This is an ASSERT because the
        // next lines index into the list.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1]["kind"], "progression");
        EXPECT_EQ(lines[1]["status"], "start");
        EXPECT_EQ(lines[1]["progression"], "Level 0");
        EXPECT_TRUE(lines[1].contains("time"));
        GameEvent::Trigger("GameOver", "Player");
    }
    // A later launch appends to what is there.
    test::TestWorld again({.dataDir = data.path()});
    again.Create("Analytics")->AddComponent<LevelAnalytics>();
    auto lines = ReadOutbox(data.path());
    // Two lines from before, the fail sent at the end of the first world, and the second world's
    // own init make four.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2]["status"], "fail");
    EXPECT_EQ(lines[3]["kind"], "analytics_init");
}

TEST(LevelAnalytics, AFirstLaunchMakesTheDataFolder) {
    test::TempDir root;
    // Three nested folders are absent, so creating just the last one would not be enough. With no
    // folder there would be no file, and the count below would be 0 instead of 2.
    std::filesystem::path fresh = root.path() / "not" / "there" / "yet";
    test::TestWorld w({.dataDir = fresh});
    w.Create("Analytics")->AddComponent<LevelAnalytics>();
    GameEvent::Trigger("SectionStart");
    EXPECT_EQ(ReadOutbox(fresh).size(), 2u);
}

TEST(AppEventsMgr, StartsTheServiceOnce) {
    struct Case {
        bool alreadyInitialised, initSucceeds;
        std::vector<std::string> calls;
        bool failureLogged;
    };
    // A service that is already up is only activated. One that is not is initialised first, and is
    // activated only if that succeeded; the failing case stops after init and logs the failure.
    for (const Case& c : {Case{true, true, {"activate"}, false}, Case{false, true, {"init", "activate"}, false},
                          Case{false, false, {"init"}, true}}) {
        SCOPED_TRACE(testing::PrintToString(c.calls));
        test::TestWorld w;
        auto client = std::make_shared<RecordingAppEvents>();
        client->initialized = c.alreadyInitialised;
        client->initSucceeds = c.initSucceeds;
        w.Create("AppEvents")->AddComponent<AppEventsMgr>([&](AppEventsMgr& m) { m.client = client; });
        EXPECT_EQ(client->calls, c.calls);
        EXPECT_EQ(w.Logged("Failed to Initialize the app events SDK"), c.failureLogged);
        // The visibility notice is tried only in the cases where init was called, the failing one
        // included. The flag false shows up in the log as the word False.
        if (!c.alreadyInitialised) {
            client->NotifyVisibility(false);
            EXPECT_TRUE(w.Logged("Game is shown: False"));
        }
    }
}

TEST(AppEventsMgr, LevelEventsCarryTheirParameters) {
    test::TestWorld w;
    auto client = std::make_shared<RecordingAppEvents>();
    auto* mgr = w.Create("AppEvents")->AddComponent<AppEventsMgr>([&](AppEventsMgr& m) { m.client = client; });
    mgr->PostLevelEvent("Level 2", "won", true);
    mgr->PostLevelEvent("Level 3", "lost", false);
    // Entries 0 and 1 hold the calls made when the component started, so the level events begin at
    // index 2. The success flag is written as 1 or 0.
    EXPECT_EQ(client->calls[2],
              "event fb_mobile_level_achieved fb_content_id=Level 2 fb_description=won fb_success=1");
    EXPECT_EQ(client->calls[3], "event fb_mobile_level_achieved fb_content_id=Level 3 fb_description=lost fb_success=0");
}

TEST(AppEventsMgr, TheOutboxClientIsSharedAcrossScenes) {
    test::TempDir data;
    test::TestWorld first({.dataDir = data.path()});
    // Neither component is given a client, so both fall back on the default one. The first
    // initialises it and the second finds that done, giving one app_init and two app_activate
    // lines.
    first.Create("AppEvents")->AddComponent<AppEventsMgr>();
    first.Create("AppEvents")->AddComponent<AppEventsMgr>();  // a second scene's: activates only
    auto lines = ReadOutbox(data.path());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "app_init");
    EXPECT_EQ(lines[1]["kind"], "app_activate");
    EXPECT_EQ(lines[2]["kind"], "app_activate");
}

TEST(AppEventsMgr, AnUnwritableOutboxFailsTheStartPlainly) {
    test::TempDir data;
    std::filesystem::path blocked = data.path() / "blocked";
    // A folder under the outbox's own name cannot be opened for writing even by a user whom file
    // permissions would not stop.
    std::filesystem::create_directories(blocked / AnalyticsOutbox::FileName);  // a folder where the file should be
    test::TestWorld w({.dataDir = blocked});
    auto* mgr = w.Create("AppEvents")->AddComponent<AppEventsMgr>();
    EXPECT_TRUE(w.Logged("Failed to Initialize the app events SDK"));
    // The client is filled in although the test gave none, and it stays uninitialised after the
    // failed start.
    EXPECT_FALSE(mgr->client->IsInitialized());
}

}  // namespace
}  // namespace isle
