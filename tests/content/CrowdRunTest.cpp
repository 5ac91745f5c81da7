// The crowd run as a player meets it: the arena laid out with its mesh, the field of the level,
// the game playing itself through the pointer to the end of the clock, and the level kept under
// the mode's own key.

#include <gtest/gtest.h>

#include "content/BuiltInScenes.h"
#include "content/PlayerLook.h"
#include "content/crowdrun/CrowdAutoPlayer.h"
#include "content/crowdrun/CrowdLevels.h"
#include "content/crowdrun/CrowdRules.h"
#include "engine/MeshRenderer.h"
#include "engine/Settings.h"
#include "game/enemies/AgentMove.h"
#include "game/ui/BotCounter.h"
#include "game/ui/EliminateScript.h"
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
    EXPECT_FALSE(EliminateScript::Instance()->UIPanelGO->activeSelf()) << "no countdown stands over the verdict";
    const bool won = run.w.events().Count("SectionCompleted", "Player") > 0;
    EXPECT_EQ(Settings::GetInt("MaxPassedLevel_CrowdRun", 0), won ? 1 : 0);
    EXPECT_FALSE(Settings::HasKey("MaxPassedLevel"));
}

}  // namespace
}  // namespace isle

namespace isle {
namespace {

// Taps through the start screen and the level card as the autoplayer would, then takes it away.
void IntoPlay(CrowdRun& run) {
    crowdrun::AddCrowdAutoPlayer(run.w.world());
    for (int f = 0; f < 600 && run.w.events().Count("SectionStart") == 0; ++f) run.w.Step();
    ASSERT_EQ(run.w.events().Count("SectionStart"), 1);
    run.w->Destroy(run.w->FindObjectOfType<crowdrun::CrowdAutoPlayer>()->gameObject());
    run.w.Step();
}

TEST(CrowdRun, TheRankingStaysOffTheStartScreenAndShowsInPlay) {
    CrowdRun run;
    run.w.Step(3);
    GameObject* ranking = run.w->Find("Ranking");
    ASSERT_EQ(ranking, nullptr) << "hidden under the start screen";
    IntoPlay(run);
    ranking = run.w->Find("Ranking");
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(ranking->activeInHierarchy());
}

TEST(CrowdRun, ThePlayerEliminatedLeavesAndTheLevelIsLostThoughTheClockRunsOut) {
    CrowdRun run;
    IntoPlay(run);
    GameObject* player = run.w->FindWithTag("Player");
    GameEvent::Trigger(events::ELEMINATE, "Player1");
    EXPECT_TRUE(run.w.Logged("Player Death:Player1"));
    run.w.StepSeconds(1.f);
    EXPECT_TRUE(player->activeSelf()) << "its death plays before it leaves";
    run.w.StepSeconds(1.f);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_EQ(run.w.events().Count("GameOver", "Player"), 1);
    EXPECT_FALSE(EliminateScript::Instance()->UIPanelGO->activeSelf());
    // The clock's end afterwards wins nothing.
    run.w.StepSeconds(static_cast<float>(crowdrun::CrowdLevelTable()[0].parts * crowdrun::kPartSeconds));
    EXPECT_EQ(run.w.events().Count("SectionCompleted", "Player"), 0);
    EXPECT_EQ(Settings::GetInt("MaxPassedLevel_CrowdRun", 0), 0);
}

TEST(CrowdRun, AnEliminatedRivalLeavesAndItsCrowdGoesFree) {
    CrowdRun run;
    IntoPlay(run);
    auto* setup = run.w->FindObjectOfType<crowdrun::CrowdLevelSetup>();
    GameObject* rival = setup->Rivals()[0].Get();
    std::vector<AgentMove*> taken;
    for (const Ref<AgentMove>& b : setup->Bots())
        if (b && taken.size() < 3) {
            b->JoinLeader(rival->transform());
            taken.push_back(b.Get());
        }
    run.w.Step();
    EXPECT_EQ(rival->GetComponent<BotCounter>()->numOfBots, 3);
    GameEvent::Trigger(events::ELEMINATE, rival->name);
    run.w.StepSeconds(2.5f);
    EXPECT_FALSE(rival->activeSelf());
    for (AgentMove* b : taken) {
        EXPECT_FALSE(b->BotLeaderTrans);
        EXPECT_TRUE(b->IsPatrolling());
    }
}

TEST(CrowdRun, ARetryAfterALossGetsAFreshClock) {
    CrowdRun run;
    IntoPlay(run);
    run.w.StepSeconds(12);  // the first round's countdown is under way
    GameEvent::Trigger(events::ELEMINATE, "Player1");
    run.w.StepSeconds(3);
    ASSERT_EQ(run.w.events().Count("GameOver", "Player"), 1);
    // Retry, and play on through the pointer from the level card.
    crowdrun::AddCrowdAutoPlayer(run.w.world());
    for (int f = 0; f < 900 && run.w.events().Count("SectionStart") < 2; ++f) run.w.Step();
    ASSERT_EQ(run.w.events().Count("SectionStart"), 2);
    run.w.events().Clear();
    // The lost attempt's clock would have ended 25 s after its loss, its countdowns eliminated
    // someone within 10 s: neither reaches the retry.
    run.w.StepSeconds(9.5f);
    EXPECT_EQ(run.w.events().Count("ELEMINATE"), 0);
    run.w.StepSeconds(20);
    EXPECT_EQ(run.w.events().Count("SectionCompleted"), 0);
    EXPECT_EQ(run.w.events().Count("GameOver"), 0) << "the player is still in after two rounds";
}

}  // namespace
}  // namespace isle

namespace isle {
namespace {

float TopOf(Transform* t) {
    float top = -1e9f;
    std::vector<MeshRenderer*> parts;
    t->gameObject()->GetComponentsInChildren<MeshRenderer>(parts);
    for (MeshRenderer* r : parts) top = std::max(top, r->WorldBounds().max().y);
    return top;
}

// Whatever look the player wears, the crowd count over its leader stands as clear of the hat as
// it does of a bare head, and the crown stays above the count.
TEST(CrowdRun, TheCountOverThePlayerClearsEveryHat) {
    float bare = 0;
    for (int look = 0; look < static_cast<int>(PlayerLooks().size()); ++look) {
        SCOPED_TRACE(PlayerLooks()[look].name);
        test::TestWorld w;
        w.settings().SetInt(PlayerLook_PPK, look);
        SceneRegistry registry;
        RegisterBuiltInScenes(registry);
        ASSERT_TRUE(registry.Build(crowdrun::kSceneName, w.world()));
        w.Step();
        Transform* leader = w->FindWithTag("Player")->transform();
        Transform* count = leader->Find("Overhead")->Find("Count");
        Transform* crown = leader->Find("Overhead")->Find("Crown");
        Transform* hat = leader->Find("Hat");
        const float clearance = count->Position().y - TopOf(hat ? hat : leader->Find("Head"));
        if (look == 0) {
            ASSERT_EQ(hat, nullptr) << "the first look is bare-headed";
            bare = clearance;
        }
        EXPECT_GE(clearance, bare - 1e-3f);
        EXPECT_GT(crown->Position().y, count->Position().y);
    }
}

}  // namespace
}  // namespace isle

namespace isle {
namespace {

// The bots that parachute in are made with the level, asleep: each drop wakes one, which falls,
// lands and walks like the others; no bot is made in play.
TEST(CrowdRun, EachDropWakesABotMadeWithTheLevelThatLandsAndWalks) {
    CrowdRun run;
    // The game plays itself, so the player stays in through the drops.
    crowdrun::AddCrowdAutoPlayer(run.w.world());
    for (int f = 0; f < 600 && run.w.events().Count("SectionStart") == 0; ++f) run.w.Step();
    ASSERT_EQ(run.w.events().Count("SectionStart"), 1);
    auto* setup = run.w->FindObjectOfType<crowdrun::CrowdLevelSetup>();
    ASSERT_NE(setup, nullptr);
    const crowdrun::CrowdLevel& first = crowdrun::CrowdLevelTable()[0];
    ASSERT_GT(first.drops, 0);
    auto allBots = [&] {
        std::vector<AgentMove*> bots;
        run.w->FindObjectsOfType(bots, true);
        return bots.size();
    };
    const size_t made = allBots();
    const size_t awake = setup->Bots().size();
    EXPECT_EQ(made, awake + static_cast<size_t>(first.drops)) << "the drops wait, made, before they fall";
    const size_t objects = run.w->ObjectCount();
    const float clock = static_cast<float>(first.parts * crowdrun::kPartSeconds);
    // The drops fall at even times over the clock; the last one a share of the clock before its end.
    run.w.StepSeconds(clock * static_cast<float>(first.drops) / static_cast<float>(first.drops + 1) + 0.5f);
    EXPECT_EQ(setup->Bots().size(), awake + static_cast<size_t>(first.drops));
    EXPECT_EQ(allBots(), made) << "no bot was made in play";
    EXPECT_LE(run.w->ObjectCount(), objects);
    // Each dropped bot comes down under its canopy and walks, before the clock ends.
    run.w.StepSeconds(clock / static_cast<float>(first.drops + 1) - 1.5f);
    ASSERT_EQ(run.w.events().Count("GameOver", "Player"), 0) << "the player is still in";
    for (size_t i = awake; i < setup->Bots().size(); ++i) {
        const Ref<AgentMove>& b = setup->Bots()[i];
        ASSERT_TRUE(b);
        auto* landing = b->GetComponent<crowdrun::ParachuteLanding>();
        ASSERT_NE(landing, nullptr);
        EXPECT_TRUE(b->gameObject()->activeInHierarchy());
        EXPECT_TRUE(landing->landed()) << i;
        EXPECT_TRUE(b->enabled()) << i;
    }
}

}  // namespace
}  // namespace isle
