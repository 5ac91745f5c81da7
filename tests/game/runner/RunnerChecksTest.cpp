// How a run ends (the finish line, an obstacle, an elimination) and where the runners start.

#include <gtest/gtest.h>

#include "RunnerScene.h"
#include "game/runner/PlayerCheckGO.h"

namespace isle::test {
namespace {

// Sets up a runner named Player with its knockdown parts at hand and the level already running. It
// starts at z = -10 with speed 6 and heads along +z, so the blocks a test adds afterwards are met
// in order of their z.
struct CheckScene : RunnerWorld {
    GameObject* runner;
    PlayerCheckCol* check;
    TwoBoneIK* ik;
    RagdollScript* ragdoll;

    CheckScene() {
        runner = Runner("Player", {.speed = 6});
        check = CharacterOf(runner)->GetComponent<PlayerCheckCol>();
        ik = runner->transform()->Find("Character/Model")->GetComponent<TwoBoneIK>();
        ragdoll = runner->transform()->Find("Character/Model")->GetComponent<RagdollScript>();
        w.Step();
        StartLevel();
        GameEvent::Trigger("TargetPos", Vec3{0, 0, 30});
    }
};

TEST(PlayerCheckCol, AnObstacleKnocksTheRunnerDownAndTheFinishAfterItCountsForNothing) {
    CheckScene s;
    // The wall's front face is at -6 - 0.2 = -6.2 and the hit box reaches 0.25 ahead of the root,
    // so they meet with the root near z = -6.45. The finish trigger begins at -2.25, beyond the
    // wall, so the knockdown comes first.
    s.Block("Wall", "Obstacle", {0, 1, -6}, {3, 2, 0.4f});
    s.Block("FinishLine", "Finish", {0, 1.5f, -2}, {6, 3, 0.5f}, true);
    s.w.StepSeconds(2);
    EXPECT_EQ(s.w.events().Count("GameOver", "Player"), 1);
    EXPECT_TRUE(s.check->isDead);
    EXPECT_TRUE(s.ragdoll->GotAimed);
    EXPECT_FALSE(s.ik->enabled());
    EXPECT_TRUE(s.runner->GetComponent<PlayerMove>()->Stop);
    // Pushed through the wall's line, it still does not finish.
    s.runner->transform()->SetPosition({0, 0, -2});
    s.w.StepSeconds(0.5f);
    EXPECT_EQ(s.w.events().Count("CROSSEDLINE"), 0);

    // Preparing the section undoes the knockdown: the flag, the leg solver and the ragdoll go back
    // to how they were before the hit.
    GameEvent::Trigger("SectionPrepare", "RESTART");
    s.w.Step(2);
    EXPECT_FALSE(s.check->isDead);
    EXPECT_TRUE(s.ik->enabled());
    EXPECT_FALSE(s.ragdoll->GotAimed);
}

TEST(PlayerCheckCol, AFinishedRunnerCannotBeKnockedOutAfterwards) {
    CheckScene s;
    // Here the finish at -7 comes before the wall at -4. Once the crossing is recorded, the wall
    // must neither raise GameOver nor set off the ragdoll.
    s.Block("FinishLine", "Finish", {0, 1.5f, -7}, {6, 3, 0.5f}, true);
    s.Block("Wall", "Obstacle", {0, 1, -4}, {3, 2, 0.4f});
    s.w.StepSeconds(2);
    EXPECT_EQ(s.w.events().Count("CROSSEDLINE", "Player"), 1);
    EXPECT_EQ(s.w.events().Count("GameOver"), 0);
    EXPECT_FALSE(s.ragdoll->GotAimed);
}

TEST(PlayerCheckCol, OtherRunnersNeverEndARun) {
    RunnerWorld s;
    GameObject* a = s.Runner("Player", {.speed = 4}, {0, 0, -10});
    GameObject* b = s.Runner("Bot1", {.speed = 0}, {0, 0, -6});  // standing in the way
    s.w.Step();
    s.StartLevel();
    GameEvent::Trigger("TargetPos", Vec3{0, 0, 30});
    s.w.StepSeconds(2);
    // Both hit boxes are 0.5 deep, so they overlap once the roots are less than 0.5 apart. With
    // the other runner at -6, a position beyond -6.5 proves that the two have met and that the
    // absent GameOver is not just a lack of contact.
    EXPECT_GT(a->transform()->Position().z, -6.5f);
    EXPECT_EQ(s.w.events().Count("GameOver"), 0);
    EXPECT_FALSE(CharacterOf(b)->GetComponent<PlayerCheckCol>()->isDead);
}

TEST(PlayerCheckCol, AStackTallEnoughCarriesTheRunnerOverAWall) {
    CheckScene s;
    for (int i = 0; i < 3; ++i) {
        s.w.StepSeconds(0.55f);
        s.w.Tap({540, 1200});
    }
    // Three tubes of 0.5 make a stack of 1.5 and the wall ends at 1.0, so the lower two are lost
    // while the third passes over. Beyond z = 4 the runner is clear of the wall's back face at
    // 2.2.
    s.Block("Wall", "Obstacle", {0, 0.5f, 2}, {3, 1.0f, 0.4f});
    s.w.StepSeconds(4);
    EXPECT_EQ(s.w.events().Count("GameOver"), 0);
    EXPECT_EQ(s.w.events().Count("LostTube", "Player"), 2);
    EXPECT_GT(s.runner->transform()->Position().z, 4.f);
}

TEST(PlayerCheckGO, AnswersTheEliminationOfItsOwnIdentifierOnly) {
    // The elimination has to match plName, while runner is the name GameOver then carries. The two
    // may differ: eliminating Player1 ends the run of Player, but eliminating Player, which in
    // that case is the runner's name alone, ends nothing.
    struct Case {
        std::string plName, runner, eliminated;
        bool ends;
    };
    for (const Case& c : {Case{"Player1", "Player", "Player1", true}, Case{"Player1", "Player", "Bot1", false},
                          Case{"Bot1", "Bot1", "Bot1", true}, Case{"Player1", "Player", "Player", false}}) {
        TestWorld w;
        auto* fb = w.Create("Death")->AddComponent<FeedbackPlayer>();
        w.Create("Check")->AddComponent<PlayerCheckGO>([&](PlayerCheckGO& g) {
            g.feedBackDeath = fb;
            g.PlName = c.plName;
            g.RunnerName = c.runner;
        });
        w.Step();
        GameEvent::Trigger("ELEMINATE", c.eliminated);
        EXPECT_EQ(w.events().Count("GameOver", c.runner), c.ends ? 1 : 0) << c.plName << " " << c.eliminated;
        EXPECT_EQ(w.Logged("Player Death:"), c.ends);
        EXPECT_EQ(fb->playCount(), c.ends ? 1 : 0);
    }
}

PrefabRef RunnerPrefab(const PrefabRef& tube, std::string name) {
    return MakePrefab(name, [tube](GameObject& root) { BuildRunner(root, tube, {}); }, "Player");
}

TEST(PlayerSpawnerControl, PutsTheRunnersSideBySideOnTheStartLine) {
    // Expected x is -2 + i * xOffset: an offset of 2.5 gives -2, 0.5 and 3, and an offset of 0
    // puts both runners on one spot. With four asked for and two in the pool, two are placed.
    struct Case {
        int players;
        float xOffset;
        int pooled;
        std::vector<float> xs;
    };
    for (const Case& c : {Case{3, 2.5f, 4, {-2, 0.5f, 3}}, Case{2, 0, 4, {-2, -2}}, Case{0, 1, 4, {}},
                          Case{4, 1, 2, {-2, -1}}}) {
        RunnerWorld s;
        // The scene's constructor has already configured a pool of tubes alone, so both lists are
        // emptied before Awake is called by hand to fill the pool from the new list.
        s.pool->itemsToPool.clear();
        s.pool->pooledObjects.clear();
        PrefabRef runner = RunnerPrefab(s.tube, "Runner");
        s.pool->itemsToPool = {{s.tube, 12, false, true}, {runner, c.pooled, false, true}};
        s.pool->Awake();
        auto* spawner = s.w.Create("Spawner")->AddComponent<PlayerSpawnerControl>([&](PlayerSpawnerControl& p) {
            p.NumOfPlayers = c.players;
            p.XOffset = c.xOffset;
        });
        s.w.Step();
        ASSERT_EQ(spawner->allPlayers.size(), c.xs.size()) << c.players;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            GameObject* r = spawner->allPlayers[i].Get();
            EXPECT_TRUE(r->activeInHierarchy());
            EXPECT_EQ(r->transform()->Parent(), nullptr);
            EXPECT_EQ(r->transform()->Position(), Vec3(c.xs[i], 0, -10));
        }
    }
}

TEST(PlayerSpawnerControl, ARebuildPutsTheRunnersBackOnTheLineWithTheirTubesGone) {
    RunnerWorld s;
    s.pool->itemsToPool.clear();
    s.pool->pooledObjects.clear();
    s.pool->itemsToPool = {{s.tube, 12, false, true}, {RunnerPrefab(s.tube, "Player"), 1, false, true}};
    s.pool->Awake();
    auto* spawner = s.w.Create("Spawner")->AddComponent<PlayerSpawnerControl>([](PlayerSpawnerControl& p) { p.NumOfPlayers = 1; });
    s.w.Step();
    // The pool holds a single runner, so this pointer still names the runner that is placed again
    // after the restart.
    GameObject* p = spawner->allPlayers.at(0).Get();
    s.StartLevel();
    GameEvent::Trigger("TargetPos", Vec3{0, 0, 30});
    s.w.StepSeconds(0.6f);
    s.w.Tap({540, 1200});
    s.w.StepSeconds(1);
    ASSERT_EQ(Tubes(p), 1);
    EXPECT_GT(p->transform()->Position().z, -9.f);

    // What the game manager does for a retry: every pooled object back, then a level start.
    s.pool->DisableAll();
    LevelEvent::Trigger(LevelEventTypes::LevelStart);
    GameEvent::Trigger("SectionPrepare", "RESTART");
    s.w.Step();
    EXPECT_TRUE(p->activeInHierarchy());
    EXPECT_EQ(p->transform()->Position(), Vec3(-2, 0, -10));
    EXPECT_EQ(Stack(p)->ChildCount(), 1);  // the base alone
    EXPECT_EQ(Tubes(p), 0);
    GameEvent::Trigger("SectionStart");
    s.w.StepSeconds(1);
    EXPECT_GT(p->transform()->Position().z, -6.f);
}

}  // namespace
}  // namespace isle::test
