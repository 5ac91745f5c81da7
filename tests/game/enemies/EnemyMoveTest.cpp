// Opponents patrolling the mesh between level start and end, and leaving when eliminated; the
// patrol round they share with the free bots.

#include <gtest/gtest.h>

#include <set>

#include "CrowdFixture.h"
#include "game/enemies/PatrolCircuit.h"

namespace isle::test {
namespace {

// Turns a crowd leader into a patrolling opponent. The same name goes to the object and to the
// crown's PlName, which is the name the elimination test sends with its event.
EnemyMove* Opponent(CrowdArena& a, const std::string& plName, Vec3 pos) {
    GameObject* go = a.Leader(plName, "Enemy", pos);
    go->AddComponent<CrownCntrl>([&](CrownCntrl& c) { c.PlName = plName; });
    go->AddComponent<NavMeshAgent>();
    return go->AddComponent<EnemyMove>([&](EnemyMove& m) { m.PatrollPoints = a.points; });
}

// Calls the patrol helper directly and works out from the agent's destination which point was
// chosen. No time passes between calls, so the agent never has to walk the round.
TEST(PatrolCircuit, NextPointInOrderAtRandomAndOfOnePoint) {
    CrowdArena a;
    NavMeshAgent* agent = a.w.Create("Walker")->AddComponent<NavMeshAgent>();
    a.w.Step();
    struct Case {
        int points;
        bool random;
    };
    // A single point is tried both in order and at random, since a random choice among one point
    // must still give point 0.
    for (auto [count, random] : {Case{1, false}, Case{1, true}, Case{4, false}, Case{4, true}}) {
        std::vector<Ref<Transform>> pts(a.points.begin(), a.points.begin() + count);
        int dest = 0;
        std::set<int> sent;
        std::vector<int> order;
        for (int i = 0; i < 200; ++i) {
            patrol::GotoNextPoint(pts, random, dest, agent);
            // The destination is compared with the point as sampled on the mesh, because the agent
            // may hold a slightly moved position. Points are 24 apart, so the 0.01 tolerance
            // cannot match two of them.
            for (int k = 0; k < count; ++k)
                if (glm::distance(agent->destination(), NavMeshPoint(pts[k]->Position())) < 0.01f) {
                    sent.insert(k);
                    order.push_back(k);
                }
        }
        if (count == 1) {
            EXPECT_EQ(sent, std::set<int>{0}) << "one point, again and again";
        } else if (!random) {
            // With dest starting at 0 the first call goes to point 0 itself, and the fifth wraps
            // round from 3 to 0.
            EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 5)), (std::vector<int>{0, 1, 2, 3, 0}));
        } else {
            // The draw never reaches the last point; a draw of the current point sends it to 0.
            EXPECT_EQ(sent.count(3), 0u);
            // 200 draws make it practically certain that each reachable point turns up at least
            // once.
            EXPECT_EQ(sent, (std::set<int>{0, 1, 2}));
        }
    }
}

// Walks one opponent through waiting, patrolling, holding still and starting again, driven only by
// the section events.
TEST(EnemyMove, PatrolsFromLevelStartToLevelEnd) {
    CrowdArena a;
    EnemyMove* enemy = Opponent(a, "Bot2", {0, 0, 0});
    a.w.Step();
    Vec3 start = enemy->transform()->Position();
    a.w.StepSeconds(1);
    EXPECT_LT(glm::distance(start, enemy->transform()->Position()), 0.01f) << "idle until the level starts";
    GameEvent::Trigger("SectionStart");
    a.w.StepSeconds(2);
    EXPECT_GT(glm::distance(start, enemy->transform()->Position()), 3.f);
    EXPECT_TRUE(enemy->IsPatrolling());

    GameEvent::Trigger("SectionCompleted");
    a.w.StepSeconds(1);
    // The position is taken a second after the event, so only movement after that second counts
    // against it.
    Vec3 held = enemy->transform()->Position();
    a.w.StepSeconds(1);
    EXPECT_FALSE(enemy->IsPatrolling());
    EXPECT_LT(glm::distance(held, enemy->transform()->Position()), 0.01f);

    // The next level start puts it back where it began.
    GameEvent::Trigger("SectionStart");
    // Checked without a step in between, so the return to the start has to happen while the event
    // is being handled.
    EXPECT_LT(glm::distance(start, enemy->transform()->Position()), 0.01f);
}

// The name sent with the event decides who leaves: Bot3's elimination must not touch Bot2.
TEST(EnemyMove, LeavesTwoSecondsAfterItsEliminationOnly) {
    CrowdArena a;
    EnemyMove* enemy = Opponent(a, "Bot2", {0, 0, 0});
    auto* death = a.w.Create("Death")->AddComponent<FeedbackPlayer>();
    enemy->feedBackDeath = death;
    a.w.Step();
    GameEvent::Trigger("SectionStart");
    a.w.StepSeconds(1);

    GameEvent::Trigger("ELEMINATE", "Bot3");
    // Three seconds is longer than the two-second delay, so a wrongly started exit would show
    // here.
    a.w.StepSeconds(3);
    EXPECT_TRUE(enemy->IsPatrolling());
    EXPECT_TRUE(enemy->gameObject()->activeSelf());

    GameEvent::Trigger("ELEMINATE", "Bot2");
    EXPECT_TRUE(a.w.Logged("Player Death:Bot2"));
    EXPECT_FALSE(enemy->IsPatrolling());
    // The two waits bracket the delay: still active at 1.9 s, gone at 2.1 s.
    a.w.StepSeconds(1.9f);
    EXPECT_TRUE(enemy->gameObject()->activeSelf());
    a.w.StepSeconds(0.2f);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
}

TEST(EnemyMove, WithoutACrownItSaysSoOnce) {
    CrowdArena a;
    GameObject* go = a.Leader("Nameless", "Enemy", {0, 0, 0});
    go->AddComponent<NavMeshAgent>();
    go->AddComponent<EnemyMove>();
    // Several steps are run so that a message repeated each frame would raise the count above 1.
    a.w.Step(3);
    EXPECT_EQ(a.w.console().Count("Please set the CrownCntrl of Nameless: it cannot be eliminated"), 1);
}

}  // namespace
}  // namespace isle::test
