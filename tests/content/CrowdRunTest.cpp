// The crowd run as a player meets it: the arena laid out with its mesh, the field of the level,
// the game playing itself through the pointer to the end of the clock, and the level kept under
// the mode's own key.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/BuiltInScenes.h"
#include "content/PlayerLook.h"
#include "content/autoplay/RunReport.h"
#include "content/crowdrun/CrowdAutoPlayer.h"
#include "content/crowdrun/CrowdLevels.h"
#include "content/crowdrun/CrowdPrefabs.h"
#include "content/crowdrun/CrowdRules.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Screen.h"
#include "engine/MeshRenderer.h"
#include "engine/TextLabel.h"
#include "engine/Settings.h"
#include "framework/ProgressBarWidget.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/enemies/AgentMove.h"
#include "game/ui/BotCounter.h"
#include "game/ui/EliminateScript.h"
#include "game/ui/GUIManager.h"
#include "navigation/NavMeshAgent.h"
#include "navigation/NavigationWorld.h"
#include "support/ScreenSpans.h"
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

// A won level leads into the next arena with the player's leader at its start, on that arena's mesh,
// and nothing on the console, though the leader stood where the next arena has an obstacle.
TEST(CrowdRun, TheNextArenaTakesTheLeaderOnAtItsStartWithoutAWarning) {
    CrowdRun run;
    IntoPlay(run);
    GameEvent::Trigger(events::SectionCompleted);  // the clock's end, the player still in
    ASSERT_EQ(run.w.events().Count("SectionCompleted", "Player"), 1);
    run.w.Tap({4, 4});  // the finger that walked the leader is lifted
    // An obstacle of the next arena standing where this one is open ground: the leader walks there.
    auto* builder = LevelSectionSpawner::Instance();
    ASSERT_TRUE(builder && builder->levelsData.size() > 1 && builder->levelsData[1].Enviroment);
    Transform* next = builder->levelsData[1].Enviroment.Get();
    auto& nav = run.w->GetSystem<NavigationWorld>();
    Vec3 spot, onMesh;
    bool found = false;
    for (int i = 0; i < next->ChildCount() && !found; ++i) {
        Transform* c = next->GetChild(i);
        spot = {c->Position().x, 0, c->Position().z};
        found = (c->gameObject()->name == "Block" || c->gameObject()->name == "Pillar") && nav.SamplePosition(spot, 0.3f, onMesh);
    }
    ASSERT_TRUE(found);
    GameObject* player = run.w->FindWithTag("Player");
    player->transform()->SetPosition(onMesh);
    run.w.Step();
    ASSERT_LT(glm::distance(player->transform()->Position(), onMesh), 0.3f);
    run.w.console().Clear();
    crowdrun::AddCrowdAutoPlayer(run.w.world());
    for (int f = 0; f < 900 && run.w.events().Count("SectionStart") < 2; ++f) run.w.Step();
    ASSERT_EQ(run.w.events().Count("SectionStart"), 2);
    for (const LogEntry& e : run.w.console().Entries()) EXPECT_NE(e.level, LogLevel::Warning) << e.text;
    const float half = crowdrun::CrowdLevelTable()[1].arenaHalf;
    const Vec3 at = player->transform()->Position();
    EXPECT_LT(glm::distance(Vec2(at.x, at.z), Vec2(0, -half * 0.55f)), 0.6f) << "at the next arena's start";
    EXPECT_TRUE(player->GetComponent<NavMeshAgent>()->isOnNavMesh());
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


// What stands over a leader (the crowd count, the crown over it, a rival's name over that) reads
// whole on the screen: none covers another, whatever look the player wears and however far the
// camera has drawn back for a big crowd.
TEST(CrowdRun, TheCountTheCrownAndARivalsNameStandApartOnTheScreen) {
    for (int look = 0; look < static_cast<int>(PlayerLooks().size()); ++look) {
        SCOPED_TRACE(PlayerLooks()[look].name);
        CrowdRun run;
        run.w.settings().SetInt(PlayerLook_PPK, look);
        IntoPlay(run);
        GameObject* player = run.w->FindWithTag("Player");
        auto* setup = run.w->FindObjectOfType<crowdrun::CrowdLevelSetup>();
        for (int crowd : {0, 60}) {
            SCOPED_TRACE(crowd);
            player->GetComponent<BotCounter>()->SetNumOfBots(crowd);
            run.w.StepSeconds(3);  // the camera settles
            const Camera* cam = Camera::main();
            ASSERT_NE(cam, nullptr);
            std::vector<GameObject*> leaders{player};
            for (const Ref<GameObject>& r : setup->Rivals()) leaders.push_back(r.Get());
            for (GameObject* leader : leaders) {
                SCOPED_TRACE(leader->name);
                Transform* over = leader->transform()->Find("Overhead");
                const auto count = test::LabelSpan(*cam, over->Find("Count"));
                const auto crown = test::ShapeSpan(*cam, over->Find("Crown"));
                EXPECT_GT(crown.first, count.second) << "the crown over the count";
                if (Transform* name = over->Find("Name")) {
                    const auto named = test::LabelSpan(*cam, name);
                    EXPECT_GT(named.first, crown.second) << "the name over the crown";
                }
            }
        }
    }
}

// The elimination panel names a rival as the ranking does; the player is "YOU" there.
TEST(CrowdRun, TheEliminationPanelNamesTheRivalAsTheRankingDoes) {
    CrowdRun run;
    IntoPlay(run);
    auto* setup = run.w->FindObjectOfType<crowdrun::CrowdLevelSetup>();
    // The player gathers a few, so a rival is last when the round's countdown begins.
    int taken = 0;
    for (const Ref<AgentMove>& b : setup->Bots())
        if (b && taken < 3) {
            b->JoinLeader(run.w->FindWithTag("Player")->transform());
            ++taken;
        }
    EliminateScript* elim = EliminateScript::Instance();
    for (int f = 0; f < 60 * (crowdrun::kPartSeconds + 2) && !elim->UIPanelGO->activeSelf(); ++f) run.w.Step();
    ASSERT_TRUE(elim->UIPanelGO->activeSelf());
    run.w.StepSeconds(1.1f);
    const std::string last = elim->lastPosPlayer;
    ASSERT_NE(last, "Player1");
    GameObject* bar = run.w->Find("Bar" + last);
    ASSERT_NE(bar, nullptr);
    const std::string ranked = bar->transform()->Find("Caption")->GetComponent<TextLabel>()->text;
    EXPECT_FALSE(ranked.empty());
    EXPECT_EQ(elim->UIPlayerToKill->text, ranked);
    EXPECT_NE(elim->UIPlayerToKill->text, "PLAYER");
}


// What the count over the player's leader reads as the level is lost.
class CountAtLoss : public Component, public EventListener<GameEvent> {
public:
    Ref<TextLabel> count;
    std::string seen;
    void OnEvent(const GameEvent& e) override {
        if (e.Is(events::GameOver) && e.HasValue("Player") && count) seen = count->text;
    }

private:
    EventSubscription<GameEvent> events_{this};
};

// The run keeps no score: a run's level line gives the crowd the player had gathered instead, as
// the count over the leader read it.
TEST(CrowdRun, ARunsLevelLineGivesTheCrowdGathered) {
    CrowdRun run;
    std::ostringstream out;
    run.w.Create("RunReport")->AddComponent<autoplay::RunReport>([&](autoplay::RunReport& r) { r.out = &out; });
    IntoPlay(run);
    GameObject* player = run.w->FindWithTag("Player");
    auto* watch = run.w.Create("Watch")->AddComponent<CountAtLoss>([&](CountAtLoss& c) {
        c.count = Ref<TextLabel>(player->transform()->Find("Overhead/Count")->gameObject()->GetComponent<TextLabel>());
    });
    auto* setup = run.w->FindObjectOfType<crowdrun::CrowdLevelSetup>();
    int taken = 0;
    for (const Ref<AgentMove>& b : setup->Bots())
        if (b && taken < 4) {
            b->JoinLeader(player->transform());
            ++taken;
        }
    run.w.Step();
    GameEvent::Trigger(events::ELEMINATE, "Player1");
    run.w.StepSeconds(2.5f);
    ASSERT_FALSE(watch->seen.empty());
    EXPECT_GE(std::stoi(watch->seen), 4);
    EXPECT_TRUE(std::regex_search(out.str(), std::regex("^LEVEL 1 lost seconds=[0-9]+\\.[0-9]{2} score=" + watch->seen + "\n"))) << out.str();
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

// The lost screen says why, as the player saw it go: the crowd gathered and then all taken, or
// the smallest crowd when a round's countdown ran out (a crowd never gathered, or only partly
// taken). Each retry starts undecided.
TEST(CrowdRun, TheLostScreenSaysWhyTheLevelWasLost) {
    struct Case {
        int gathered, takenBack;
        const char* reason;
    };
    CrowdRun run;
    IntoPlay(run);
    bool first = true;
    for (const Case& c : {Case{3, 3, crowdrun::kTakenReason}, Case{0, 0, crowdrun::kSmallestReason},
                          Case{4, 2, crowdrun::kSmallestReason}, Case{2, 2, crowdrun::kTakenReason}}) {
        SCOPED_TRACE(testing::Message() << c.gathered << " gathered, " << c.takenBack << " taken back");
        if (!first) {
            // Retry through the lost screen and the level card, as the autoplayer taps them.
            const int starts = run.w.events().Count("SectionStart");
            crowdrun::AddCrowdAutoPlayer(run.w.world());
            for (int f = 0; f < 900 && run.w.events().Count("SectionStart") == starts; ++f) run.w.Step();
            ASSERT_EQ(run.w.events().Count("SectionStart"), starts + 1);
            run.w->Destroy(run.w->FindObjectOfType<crowdrun::CrowdAutoPlayer>()->gameObject());
            run.w.Step();
        }
        first = false;
        auto* setup = run.w->FindObjectOfType<crowdrun::CrowdLevelSetup>();
        GameObject* player = run.w->FindWithTag("Player");
        GameObject* rival = setup->Rivals()[0].Get();
        std::vector<AgentMove*> mine;
        for (const Ref<AgentMove>& b : setup->Bots())
            if (b && static_cast<int>(mine.size()) < c.gathered) {
                b->JoinLeader(player->transform());
                mine.push_back(b.Get());
            }
        run.w.Step();
        for (int i = 0; i < c.takenBack; ++i) mine[static_cast<size_t>(i)]->JoinLeader(rival->transform());
        run.w.Step();
        const int left = player->GetComponent<BotCounter>()->numOfBots;
        if (c.gathered == c.takenBack) {
            ASSERT_EQ(left, 0);
        } else {
            ASSERT_GT(left, 0);
        }
        GameEvent::Trigger(events::ELEMINATE, "Player1");
        GameObject* death = GUIManager::Instance()->DeathScreen.Get();
        for (int f = 0; f < 60 * 5 && !(death->activeInHierarchy() && CanvasGroup::EffectiveAlpha(death) > 0.99f); ++f) run.w.Step();
        ASSERT_TRUE(death->activeInHierarchy()) << "the level is lost";
        EXPECT_EQ(death->transform()->Find("Title")->GetComponent<TextLabel>()->text, "ELIMINATED!");
        EXPECT_EQ(death->transform()->Find("Sub")->GetComponent<TextLabel>()->text, c.reason);
    }
}

// Every crowd's bots turn red: no rival wears that red or the colour of the player's leader,
// whatever look the player chose in the menu, and no two rivals of the fullest level look alike.
// Body, name and ranking bar wear the same colour.
TEST(CrowdRun, NoRivalWearsTheCrowdsRedOrThePlayersColour) {
    const int last = static_cast<int>(crowdrun::CrowdLevelTable().size()) - 1;
    for (int look = 0; look < static_cast<int>(PlayerLooks().size()); ++look) {
        SCOPED_TRACE(PlayerLooks()[look].name);
        test::TestWorld w;
        w.settings().SetInt(PlayerLook_PPK, look);
        w.settings().SetInt(crowdrun::kLevelKey, last);
        SceneRegistry registry;
        RegisterBuiltInScenes(registry);
        ASSERT_TRUE(registry.Build(crowdrun::kSceneName, w.world()));
        w.Step(3);
        auto bodyColour = [](GameObject* leader) {
            return leader->transform()->Find("Body")->gameObject()->GetComponent<MeshRenderer>()->sharedMaterials[0]->color;
        };
        const Color player = bodyColour(w->FindWithTag("Player"));
        auto* setup = w->FindObjectOfType<crowdrun::CrowdLevelSetup>();
        ASSERT_EQ(static_cast<int>(setup->Rivals().size()), crowdrun::kMaxRivals);
        std::vector<Color> worn;
        for (size_t i = 0; i < setup->Rivals().size(); ++i) {
            GameObject* r = setup->Rivals()[i].Get();
            SCOPED_TRACE(r->name);
            const Color c = bodyColour(r);
            EXPECT_FALSE(crowdrun::ColorsLookAlike(c, Color::Red())) << "the red of a crowd's bots";
            EXPECT_FALSE(crowdrun::ColorsLookAlike(c, player)) << "the player's leader";
            for (const Color& other : worn) EXPECT_FALSE(crowdrun::ColorsLookAlike(c, other)) << "another rival";
            worn.push_back(c);
            EXPECT_EQ(r->transform()->Find("Overhead/Name")->gameObject()->GetComponent<TextLabel>()->color, c);
            ASSERT_LT(i, setup->rivalBars.size());
            ProgressBarWidget* bar = setup->rivalBars[i].Get();
            ASSERT_EQ(bar->PlayerID, r->name);
            EXPECT_EQ(bar->transform()->Find("Fill")->gameObject()->GetComponent<Image>()->color, c);
        }
    }
}

// A rival's name over its head grows on a desktop's wide window as the display's letters do there,
// so it reads about as large as on a phone, and still stands over the crown.
TEST(CrowdRun, ARivalsNameOverItsHeadReadsOnAWideWindowAsOnAPhone) {
    std::vector<float> phone;  // each rival's name, in pixels, on the phone
    for (auto [width, height] : {std::pair{540, 1170}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        CrowdRun run;
        run.w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
        IntoPlay(run);
        run.w.StepSeconds(3);  // the camera settles
        const Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        const Vec3 up = cam->transform()->Up();
        auto* setup = run.w->FindObjectOfType<crowdrun::CrowdLevelSetup>();
        for (size_t i = 0; i < setup->Rivals().size(); ++i) {
            GameObject* r = setup->Rivals()[i].Get();
            SCOPED_TRACE(r->name);
            Transform* name = r->transform()->Find("Overhead/Name");
            const float half = name->gameObject()->GetComponent<TextLabel>()->fontSize / 100.f * 0.5f;
            const float low = cam->WorldToScreenPoint(name->Position() - up * half).y;
            const float high = cam->WorldToScreenPoint(name->Position() + up * half).y;
            const float pixels = high - low;
            if (width < height) {
                phone.push_back(pixels);
                continue;
            }
            ASSERT_LT(i, phone.size());
            // The display's letters there are the phone's at the wide layout's scale.
            EXPECT_GE(pixels, 0.85f * phone[i] * static_cast<float>(height) / 800.f) << "as the display's letters";
            const Bounds crown = r->transform()->Find("Overhead/Crown")->gameObject()->GetComponent<MeshRenderer>()->WorldBounds();
            float crownTop = -1e9f;
            for (int c = 0; c < 8; ++c) {
                const Vec3 corner{c & 1 ? crown.max().x : crown.min().x, c & 2 ? crown.max().y : crown.min().y,
                                  c & 4 ? crown.max().z : crown.min().z};
                crownTop = std::max(crownTop, cam->WorldToScreenPoint(corner).y);
            }
            EXPECT_GT(low, crownTop) << "the name over the crown";
        }
    }
}

}  // namespace
}  // namespace isle
