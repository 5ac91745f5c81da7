// Agents walking a mesh cut from a small walled yard: paths around walls, crowds that make way for
// each other, destinations and agents off the mesh, and a rebuilt level.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "navigation/NavMesh.h"
#include "navigation/NavMeshAgent.h"
#include "navigation/NavigationWorld.h"
#include "physics/Physics.h"
#include "support/EngineWorld.h"

namespace isle::test {
namespace {

// pos is the middle of the box and size its full extent. No RigidBody is added, so the block is a
// static collider, which is what the mesh is cut from.
GameObject* Block(EngineWorld& w, const std::string& name, Vec3 pos, Vec3 size) {
    GameObject* go = w.Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = size; });
    return go;
}

// A 20 x 20 floor, top at y = 0.
GameObject* Floor(EngineWorld& w) { return Block(w, "Floor", {0, -0.5f, 0}, {20, 1, 20}); }

// The object is placed before the agent is added, so the agent starts out there. At an
// acceleration of 20 it reaches its speed of 4 in 0.2 s, which keeps start and stop short in the
// timings below.
NavMeshAgent* Walker(EngineWorld& w, const std::string& name, Vec3 pos, float speed = 4) {
    GameObject* go = w.Create(name);
    go->transform()->SetPosition(pos);
    return go->AddComponent<NavMeshAgent>([&](NavMeshAgent& a) {
        a.speed = speed;
        a.acceleration = 20;
    });
}

float PathLength(const std::vector<Vec3>& corners) {
    float sum = 0;
    // Starts at the second corner, so a path with no corners or just one has length 0.
    for (size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

// The wall runs from x = -10 to 6 and the floor ends at 10, so the only way through is between 6
// and 10. The path is found in a later step, so it is pending straight after SetDestination and no
// longer at the end.
TEST(NavMeshAgent, WalksAroundAWallToItsDestination) {
    EngineWorld w;
    Floor(w);
    // A wall across the middle with a gap at its +x end.
    Block(w, "Wall", {-2, 1, 0}, {16, 2, 0.5f});
    NavMeshAgent* agent = Walker(w, "Walker", {0, 0, -6});
    ASSERT_TRUE(NavMesh::Build());
    ASSERT_TRUE(agent->SetDestination({0, 0, 6}));
    EXPECT_TRUE(agent->pathPending());

    std::vector<Vec3> corners;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -6}, {0, 0, 6}, corners));
    // The straight line is 12 long. Going by way of (6, 0, 0) makes it 2 × √72, about 17, so 14
    // separates the two clearly.
    EXPECT_GT(PathLength(corners), 14.f) << "the path goes round the wall's end, not through it";

    float maxX = 0;
    bool crossedInWall = false;
    // At most ten seconds of frames. The loop begins while the path is still pending, so it relies
    // on remainingDistance not being near zero at that time.
    for (int i = 0; i < 60 * 10 && agent->remainingDistance() > 0.2f; ++i) {
        Vec3 before = agent->transform()->Position();
        w.Step();
        Vec3 after = agent->transform()->Position();
        maxX = std::max(maxX, after.x);
        // The step in which z changes sign is the one that crosses the wall's line; an x below 6
        // at that moment is inside the wall's span.
        if ((before.z < 0) != (after.z < 0) && after.x < 6) crossedInWall = true;
    }
    EXPECT_FALSE(agent->pathPending());
    EXPECT_LT(glm::distance(agent->transform()->Position(), Vec3(0, 0, 6)), 0.5f);
    EXPECT_GT(maxX, 6.f);
    EXPECT_FALSE(crossedInWall);
}

// They start 12 apart on one line and swap places, so neither can arrive without stepping aside.
// At speed 4 the way takes about three seconds, and the six allowed leave time for the detour. Two
// radii of 0.5 touch at a distance of 1, so 0.8 allows a slight overlap.
TEST(NavMeshAgent, TwoAgentsWalkingAtEachOtherMakeWay) {
    EngineWorld w;
    Floor(w);
    NavMeshAgent* a = Walker(w, "A", {-6, 0, 0});
    NavMeshAgent* b = Walker(w, "B", {6, 0, 0});
    ASSERT_TRUE(NavMesh::Build());
    a->SetDestination({6, 0, 0});
    b->SetDestination({-6, 0, 0});
    float closest = 100;
    for (int i = 0; i < 60 * 6; ++i) {
        w.Step();
        closest = std::min(closest, glm::distance(a->transform()->Position(), b->transform()->Position()));
    }
    EXPECT_GT(closest, 0.8f) << "two agents of radius 0.5 should pass each other, not through each other";
    EXPECT_LT(a->remainingDistance(), 0.5f);
    EXPECT_LT(b->remainingDistance(), 0.5f);
}

// After one second the agent has done at most 4 of its 16 units, so the stop comes well under way.
// No second SetDestination follows the resume: the destination has to survive the stop.
TEST(NavMeshAgent, StopsAndResumes) {
    EngineWorld w;
    Floor(w);
    NavMeshAgent* agent = Walker(w, "Walker", {-8, 0, 0});
    NavMesh::Build();
    agent->SetDestination({8, 0, 0});
    w.StepSeconds(1);
    agent->SetStopped(true);
    w.StepSeconds(1);  // brakes to a halt
    Vec3 held = agent->transform()->Position();
    w.StepSeconds(1);
    EXPECT_LT(glm::distance(held, agent->transform()->Position()), 0.01f);
    EXPECT_TRUE(agent->isStopped());
    agent->SetStopped(false);
    w.StepSeconds(5);
    EXPECT_LT(glm::distance(agent->transform()->Position(), Vec3(8, 0, 0)), 0.5f);
}

// The destination is x = 8 and the stopping distance 3, so the halt belongs at 5. At a braking
// rate of 8, stopping from speed 4 takes 4² / (2 × 8) = 1 unit, so an agent that brakes only at 5
// ends near 6. One that brakes in time is down to about √(2 × 8 × 0.5) = 2.8 at x = 4.5, below the
// limit of 3.5.
TEST(NavMeshAgent, StoppingDistanceAndBraking) {
    // With braking it slows down to halt at the stopping distance; without it, it is still at full
    // speed half a unit before and only then brakes, running on past.
    for (bool braking : {true, false}) {
        EngineWorld w;
        Floor(w);
        NavMeshAgent* agent = Walker(w, "Walker", {-8, 0, 0}, 4);
        agent->autoBraking = braking;
        agent->acceleration = 8;
        agent->stoppingDistance = 3;
        NavMesh::Build();
        agent->SetDestination({8, 0, 0});
        float speedNearEnd = -1;
        for (int i = 0; i < 60 * 8; ++i) {
            w.Step();
            float x = agent->transform()->Position().x;
            // The -1 marks a speed not yet taken, so only the first frame past 4.5 is kept.
            if (speedNearEnd < 0 && x > 4.5f) speedNearEnd = glm::length(agent->velocity());
        }
        float x = agent->transform()->Position().x;
        if (braking) {
            EXPECT_NEAR(x, 5, 0.3f);
            EXPECT_LT(speedNearEnd, 3.5f);
        } else {
            EXPECT_GT(x, 5.3f);
            EXPECT_LT(x, 6.5f);
            EXPECT_GT(speedNearEnd, 3.5f);
        }
    }
}

// The call succeeds for a point 30 units outside the floor, and destination() then returns the
// point on the mesh, not the one asked for.
TEST(NavMeshAgent, ADestinationOffTheMeshGoesToTheNearestPointOnIt) {
    EngineWorld w;
    Floor(w);
    NavMeshAgent* agent = Walker(w, "Walker", {0, 0, 0});
    NavMesh::Build();
    ASSERT_TRUE(agent->SetDestination({40, 3, 0}));
    EXPECT_NEAR(agent->destination().x, 9.5f, 0.4f);  // the floor's edge less the agent's radius
    w.StepSeconds(5);
    // The crowd keeps a radius off the mesh's rim as it does off walls.
    EXPECT_NEAR(agent->transform()->Position().x, agent->destination().x, 0.6f);
}

// One agent is half a unit past the floor's edge at x = 10 and gets moved; the other is 50 units
// away, too far for that. The far one refuses destinations and stays exactly where it is until it
// is warped.
TEST(NavMeshAgent, AnAgentOffTheMeshIsSnappedOnOrCannotMoveWithOneWarning) {
    EngineWorld w;
    Floor(w);
    NavMeshAgent* near = Walker(w, "Near", {10.5f, 0.5f, 0});  // just past the edge
    NavMeshAgent* far = Walker(w, "Far", {60, 0, 0});
    NavMesh::Build();
    EXPECT_TRUE(near->isOnNavMesh());
    EXPECT_LT(near->transform()->Position().x, 9.6f);
    EXPECT_TRUE(w.Logged("NavMeshAgent Near was off the navigation mesh; moved onto it"));

    EXPECT_FALSE(far->isOnNavMesh());
    EXPECT_FALSE(far->SetDestination({0, 0, 0}));
    w.StepSeconds(1);
    EXPECT_EQ(far->transform()->Position(), Vec3(60, 0, 0));
    // A second build and a second try at a destination give both warnings a chance to repeat; the
    // counts below must still be 1.
    NavMesh::Build();
    far->SetDestination({0, 0, 0});
    EXPECT_EQ(w.console().Count("NavMeshAgent Far is not on the navigation mesh and cannot move"), 1);
    EXPECT_EQ(w.console().Count("NavMeshAgent Near was off the navigation mesh; moved onto it"), 1);

    // Warped onto the mesh, it walks.
    EXPECT_TRUE(far->Warp({5, 0, 5}));
    EXPECT_TRUE(far->SetDestination({0, 0, 0}));
    w.StepSeconds(3);
    EXPECT_LT(glm::length(far->transform()->Position()), 0.5f);
}

// This wall is as long as the floor is wide, so there is no way round it and the agent can only
// stay on its side.
TEST(NavMeshAgent, ARebuiltLevelGetsAFreshMesh) {
    EngineWorld w;
    Floor(w);
    GameObject* wall = Block(w, "Wall", {0, 1, 0}, {20, 2, 0.5f});  // cuts the yard in two
    NavMeshAgent* agent = Walker(w, "Walker", {0, 0, -6});
    auto& nav = w->GetSystem<NavigationWorld>();
    ASSERT_TRUE(nav.Build());
    int first = nav.BuildCount();
    agent->SetDestination({0, 0, 6});
    w.StepSeconds(4);
    EXPECT_LT(agent->transform()->Position().z, 0) << "the wall keeps it on its side";

    // The next level has no wall: the builder reports the level laid out and the mesh is cut again.
    wall->SetActive(false);
    // The count goes up inside this call, with no step needed, so the destination set next already
    // uses the new mesh.
    NavMesh::LevelLaidOut(w.world());
    EXPECT_EQ(nav.BuildCount(), first + 1);
    agent->SetDestination({0, 0, 6});
    w.StepSeconds(5);
    EXPECT_NEAR(agent->transform()->Position().z, 6, 0.5f);
}

// No test code calls Build here. The first step has to cut the mesh, after which a destination is
// accepted.
TEST(NavMeshAgent, AMeshIsCutOnItsOwnWhenNobodyBuiltOne) {
    EngineWorld w;
    Floor(w);
    NavMeshAgent* agent = Walker(w, "Walker", {0, 0, 0});
    w.Step();
    EXPECT_TRUE(w->GetSystem<NavigationWorld>().HasMesh());
    EXPECT_TRUE(agent->SetDestination({5, 0, 0}));
}

// Without a floor there is nothing to cut from. Build and SetDestination both report the failure
// by returning false, and the agent must not drift: its position is compared exactly.
TEST(NavMeshAgent, ALevelWithoutCollidersWarnsAndLeavesAgentsStill) {
    EngineWorld w;
    NavMeshAgent* agent = Walker(w, "Walker", {0, 0, 0});
    EXPECT_FALSE(NavMesh::Build());
    EXPECT_TRUE(w.Logged("Navigation mesh not built: the level has no static colliders"));
    EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
    w.StepSeconds(1);
    EXPECT_EQ(agent->transform()->Position(), Vec3(0));
}

// The agent has to take over a position that was set from outside and not pull the object back to
// where it was walking. It is stopped during the move, so the position afterwards owes nothing to
// its own steps.
TEST(NavMeshAgent, AnAgentMovedByGameCodeCarriesOnFromThere) {
    EngineWorld w;
    Floor(w);
    NavMeshAgent* agent = Walker(w, "Walker", {-8, 0, 0});
    NavMesh::Build();
    agent->SetStopped(true);
    w.Step();
    agent->transform()->SetPosition({4, 0, 4});
    w.Step();
    Vec3 p = agent->transform()->Position();
    // Only x and z are compared closely, since the agent's height follows the mesh and not the
    // value that was set.
    EXPECT_LT(glm::distance(Vec2(p.x, p.z), Vec2(4, 4)), 0.01f);
    EXPECT_NEAR(p.y, 0, 0.15f);  // on the mesh, which lies within a cell of the floor
    agent->SetStopped(false);
    agent->SetDestination({4, 0, -4});
    w.StepSeconds(4);
    EXPECT_LT(glm::distance(agent->transform()->Position(), Vec3(4, 0, -4)), 0.5f);
}

}  // namespace
}  // namespace isle::test
