// The analytics outbox as each mode fills it while a level is played to its end: one start and one
// result a level, whatever else the level raised on the way (the clock's end before a timed mode's
// verdict, rival runners knocked over, the last enemy falling after a lost level).

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/autoplay/Skill.h"
#include "content/bombdrive/BombDriveScene.h"
#include "content/crowdrun/CrowdRules.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "content/tuberun/TubeRunScene.h"
#include "game/analytics/AnalyticsClients.h"
#include "game/core/MyGameManager.h"
#include "support/SceneWorld.h"

namespace isle {
namespace {

// The statuses of the progression reports in the data folder's outbox, in order.
std::vector<std::string> Reported(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::ifstream in(dir / AnalyticsOutbox::FileName);
    for (std::string line; std::getline(in, line);)
        if (auto j = nlohmann::json::parse(line); j["kind"] == "progression") out.push_back(j["status"]);
    return out;
}

TEST(LevelReports, EachModeReportsOneResultForItsLevel) {
    struct Case {
        const char* scene;
        const char* skill;
        bool won;
        float seconds;  // long enough for the level to end
    };
    for (const Case& c : {Case{throwrace::kSceneName, "expert", true, 60}, Case{tuberun::kSceneName, "expert", true, 90},
                          Case{tuberun::kSceneName, "idle", false, 60}, Case{bombdrive::kSceneName, "expert", true, 90},
                          Case{bombdrive::kSceneName, "idle", false, 90}, Case{crowdrun::kSceneName, "expert", true, 90}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.skill);
        MyGameManager::CurLevelNum = 0;
        test::SceneWorld s(c.scene, {}, true);
        s.w->GetSystem<autoplay::AutoplaySkill>().Use(c.skill, 1);
        auto& events = s.w.events();
        ASSERT_TRUE(s.StepUntil([&] { return events.Count("SectionCompleted", "Player") + events.Count("GameOver", "Player") > 0; },
                                c.seconds));
        EXPECT_EQ(events.Count("SectionCompleted", "Player") > 0, c.won);
        // What the level raises after its result, and the next start screen.
        s.w.StepSeconds(3);
        std::vector<std::string> level = Reported(s.w.dataDir());
        // A retried or next level may have started meanwhile: only the first level's reports.
        if (auto next = std::find(level.begin() + 1, level.end(), "start"); next != level.end()) level.erase(next, level.end());
        EXPECT_EQ(level, (std::vector<std::string>{"start", c.won ? "complete" : "fail"}));
    }
}

}  // namespace
}  // namespace isle
