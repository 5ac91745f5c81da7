// What every built-in scene does whatever its mode: it starts the app-events service.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/BuiltInScenes.h"
#include "game/analytics/AnalyticsClients.h"
#include "game/analytics/AppEventsMgr.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

TEST(BuiltInScenes, EveryOneStartsTheAppEventsService) {
    SceneRegistry registry;
    RegisterBuiltInScenes(registry);
    // With no names the loop below would run zero times and the test would pass unchecked.
    ASSERT_FALSE(registry.Names().empty());
    for (const std::string& name : registry.Names()) {
        SCOPED_TRACE(name);
        // Declared outside the world's block, so the folder outlives the world, which is destroyed
        // before the outbox is read.
        test::TempDir data;
        {
            test::TestWorld w({.dataDir = data.path()});
            ASSERT_TRUE(registry.Build(name, w.world()));
            w.Step();
            std::vector<AppEventsMgr*> starters;
            w.world().FindObjectsOfType(starters);
            EXPECT_EQ(starters.size(), 1u);
        }
        std::ifstream in(data.path() / AnalyticsOutbox::FileName);
        std::string kinds;
        for (std::string line; std::getline(in, line);) {
            // An object without a kind gives an empty string, which the prefix check skips.
            std::string kind = nlohmann::json::parse(line).value("kind", "");
            // Kinds join in file order with single spaces, so a missing, repeated or swapped app
            // event fails the comparison; other kinds don't count.
            if (kind.starts_with("app_")) kinds += (kinds.empty() ? "" : " ") + kind;
        }
        EXPECT_EQ(kinds, "app_init app_activate");
    }
}

}  // namespace
}  // namespace isle
