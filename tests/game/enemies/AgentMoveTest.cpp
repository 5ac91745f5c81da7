// Free bots on a real mesh, taken by leaders and by each other on real contacts.

#include <gtest/gtest.h>

#include "CrowdFixture.h"
#include "engine/Animator.h"

namespace isle::test {
namespace {

TEST(AgentMove, AFreeBotPatrolsItsCircuitOnTheMesh) {
    CrowdArena a;
    AgentMove* bot = a.Bot("Bot", {0, 0, 0});
    a.w.Step();
    EXPECT_TRUE(bot->IsPatrolling());
    Vec3 start = bot->transform()->Position();
    a.w.StepSeconds(2);
    EXPECT_GT(glm::distance(start, bot->transform()->Position()), 3.f);
    // Patrolling on: it reaches point after point, never standing still for long.
    int changes = 0, last = bot->DestPoint();
    for (int i = 0; i < 60 * 30; ++i) {
        a.w.Step();
        if (bot->DestPoint() != last) ++changes, last = bot->DestPoint();
    }
    EXPECT_GE(changes, 3);
}

TEST(AgentMove, ALeaderTakesTheBotItTouchesWhichRunsToItsSpot) {
    CrowdArena a;
    GameObject* leader = a.Leader("Player", "Player", {-15, 0, 15});
    AgentMove* bot = a.Bot("Bot", {0, 0, 0});
    a.w.Step();
    a.Chase(leader, bot->transform());
    EXPECT_EQ(bot->BotLeaderTrans.Get(), leader->transform());
    EXPECT_EQ(CrowdArena::Count(leader), 1);
    EXPECT_FALSE(bot->IsPatrolling());
    // The first bot takes spot 1 (the counter after the increase), not spot 0.
    EXPECT_EQ(bot->Spot()->gameObject()->name, "Spot1");
    a.Walk(leader, {10, 0, 0}, 4);
    a.w.StepSeconds(1);
    EXPECT_LT(glm::distance(bot->transform()->Position(), bot->Spot()->Position()), 1.1f);
    EXPECT_FALSE(bot->IsRunning());

    // Touching it again changes nothing.
    a.Walk(leader, bot->transform()->Position());
    EXPECT_EQ(CrowdArena::Count(leader), 1);
}

TEST(AgentMove, CrowdsTakeBotsOnContactTheBiggerWinning) {
    CrowdArena a;
    GameObject* big = a.Leader("Player", "Player", {-15, 0, -15});
    GameObject* small = a.Leader("Enemy1", "Enemy", {15, 0, 15});
    std::vector<AgentMove*> bots;
    for (int i = 0; i < 4; ++i) bots.push_back(a.Bot("Bot" + std::to_string(i), {-15.f + i, 0, -17}));
    AgentMove* lone = a.Bot("Lone", {15, 0, 17});
    a.w.Step(2);
    big->GetComponent<BotCounter>()->numOfBots = 0;
    for (int i = 0; i < 4; ++i) bots[i]->JoinLeader(big->transform());
    lone->JoinLeader(small->transform());
    a.w.StepSeconds(1);
    ASSERT_EQ(CrowdArena::Count(big), 4);
    ASSERT_EQ(CrowdArena::Count(small), 1);

    // The small leader walks into the big crowd's bots: they stay, since its crowd is smaller.
    a.Walk(small, bots[0]->transform()->Position());
    EXPECT_EQ(CrowdArena::Count(big), 4);

    // The big leader walks into the small crowd: its bot changes sides.
    a.Walk(big, lone->transform()->Position());
    EXPECT_EQ(lone->BotLeaderTrans.Get(), big->transform());
    EXPECT_EQ(CrowdArena::Count(big), 5);
    EXPECT_EQ(CrowdArena::Count(small), 0);
}

TEST(AgentMove, BotsOfACrowdTakeBotsTheyTouch) {
    CrowdArena a;
    GameObject* leader = a.Leader("Player", "Player", {0, 0, 0});
    GameObject* rival = a.Leader("Enemy1", "Enemy", {10, 0, 10});
    GameObject* bare = a.Leader("Enemy2", "Enemy", {-10, 0, 10}, 0);  // no spots behind it
    AgentMove* mine = a.Bot("Mine", {0, 0, -3});
    AgentMove* theirs = a.Bot("Theirs", {5, 0, 5});
    AgentMove* free = a.Bot("Free", {-5, 0, 5});
    AgentMove* bareBot = a.Bot("BareBot", {-10, 0, 6});
    a.w.Step(2);
    mine->JoinLeader(leader->transform());
    theirs->JoinLeader(rival->transform());
    bareBot->JoinLeader(bare->transform());
    EXPECT_EQ(bareBot->Spot(), nullptr);
    a.w.Step();

    // A bot whose leader has no spots leaves a free bot it touches alone.
    free->StopPatrolling();
    free->transform()->SetPosition(bareBot->transform()->Position());
    a.w.Step(3);
    EXPECT_FALSE(free->BotLeaderTrans);

    // Equal crowds: the bot whose contact comes first takes the other.
    theirs->StopPatrolling();
    mine->transform()->SetPosition(theirs->transform()->Position() + Vec3(0.2f, 0, 0));
    a.w.Step(3);
    EXPECT_EQ(mine->BotLeaderTrans.Get(), theirs->BotLeaderTrans.Get());
    EXPECT_EQ(CrowdArena::Count(leader) + CrowdArena::Count(rival), 2);
    EXPECT_TRUE(CrowdArena::Count(leader) == 2 || CrowdArena::Count(rival) == 2);
}

TEST(AgentMove, LaterBotsShareTheLastSpotAndHoldingThePointerKeepsThemRunning) {
    CrowdArena a;
    GameObject* leader = a.Leader("Player", "Player", {0, 0, 0}, 3);
    std::vector<AgentMove*> bots;
    for (int i = 0; i < 5; ++i) bots.push_back(a.Bot("Bot" + std::to_string(i), {-8.f + 3 * i, 0, 8}));
    a.w.Step(2);
    for (AgentMove* b : bots) b->JoinLeader(leader->transform());
    EXPECT_EQ(bots[0]->Spot()->gameObject()->name, "Spot1");
    EXPECT_EQ(bots[1]->Spot()->gameObject()->name, "Spot2");
    for (int i = 2; i < 5; ++i) EXPECT_EQ(bots[i]->Spot()->gameObject()->name, "Spot2") << i;

    a.w.StepSeconds(3);
    EXPECT_FALSE(bots[0]->IsRunning());
    a.w.Press({100, 100});
    a.w.StepSeconds(0.5f);
    for (AgentMove* b : bots) EXPECT_TRUE(b->IsRunning());
    a.w.Release();
    a.w.StepSeconds(0.5f);
    EXPECT_FALSE(bots[0]->IsRunning());
}

TEST(AgentMove, AnEliminatedLeadersCrowdIsSetFree) {
    CrowdArena a;
    GameObject* leader = a.Leader("Enemy1", "Enemy", {0, 0, 0});
    AgentMove* bot = a.Bot("Bot", {0, 0, 5});
    a.w.Step(2);
    bot->JoinLeader(leader->transform());
    a.w.StepSeconds(1);
    leader->SetActive(false);
    a.w.Step(2);
    EXPECT_FALSE(bot->BotLeaderTrans);
    EXPECT_TRUE(bot->IsPatrolling());
    Vec3 p = bot->transform()->Position();
    a.w.StepSeconds(2);
    EXPECT_GT(glm::distance(p, bot->transform()->Position()), 2.f);
}

}  // namespace
}  // namespace isle::test
