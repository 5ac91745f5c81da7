// The crowd run as a player meets it: the arena laid out with its mesh, the field of the level,
// the game playing itself through the pointer to the end of the clock, and the level kept under
// the mode's own key.

#include <gtest/gtest.h>

#include "content/BuiltInScenes.h"
#include "content/crowdrun/CrowdAutoPlayer.h"
#include "content/crowdrun/CrowdLevels.h"
#include "content/crowdrun/CrowdRules.h"
#include "engine/Settings.h"
#include "game/enemies/AgentMove.h"
#include "game/ui/BotCounter.h"
#include "navigation/NavigationWorld.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

struct CrowdRun {
    test::TestWorld w;
    CrowdRun() {
        SceneRegistry registry;
        RegisterBuiltInScenes(registry);
        EXPECT_TRUE(registry.Build(crowdrun::kSceneName, w.world()));
        const SceneEntry* entry = registry.Find(crowdrun::kSceneName);
        EXPECT_TRUE(entry && entry->FindMoment("crowds"));
    }
};

TEST(CrowdRun, TheFirstArenaHasItsMeshItsRivalsAndItsBots) {
    CrowdRun run;
    run.w.Step(3);
    auto& nav = run.w->GetSystem<NavigationWorld>();
    EXPECT_TRUE(nav.HasMesh());
    auto* setup = run.w->FindObjectOfType<crowdrun::CrowdLevelSetup>();
    ASSERT_NE(setup, nullptr);
    const crowdrun::CrowdLevel& first = crowdrun::CrowdLevelTable()[0];
    EXPECT_EQ(static_cast<int>(setup->Rivals().size()), first.rivals);
    EXPECT_GE(static_cast<int>(setup->Bots().size()), first.bots - 2);
    EXPECT_EQ(run.w.console().Count("NavMeshAgent Bot is not on the navigation mesh and cannot move"), 0);
}

TEST(CrowdRun, PlaysItselfThroughTheClockAndKeepsTheLevelUnderItsOwnKey) {
    CrowdRun run;
    crowdrun::AddCrowdAutoPlayer(run.w.world());
    int biggest = 0;
    bool ended = false;
    GameObject* player = run.w->FindWithTag("Player");
    for (int f = 0; f < 60 * 60 && !ended; ++f) {
        run.w.Step();
        if (player->activeSelf()) biggest = std::max(biggest, player->GetComponent<BotCounter>()->numOfBots);
        ended = run.w.events().Count("SectionCompleted", "Player") > 0 || run.w.events().Count("GameOver", "Player") > 0;
    }
    ASSERT_TRUE(ended);
    EXPECT_GE(run.w.events().Count("ELEMINATE"), 1);
    EXPECT_GE(biggest, 3) << "the autoplayer gathers a crowd";
    run.w.StepSeconds(1);
    const bool won = run.w.events().Count("SectionCompleted", "Player") > 0;
    EXPECT_EQ(Settings::GetInt("MaxPassedLevel_CrowdRun", 0), won ? 1 : 0);
    EXPECT_FALSE(Settings::HasKey("MaxPassedLevel"));
}

}  // namespace
}  // namespace isle
