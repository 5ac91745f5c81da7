#pragma once
// A small arena for the crowd tests: a walled floor with a navigation mesh, patrol points, crowd
// leaders with spots behind them, and free bots that patrol on real agents with real contacts.

#include <string>
#include <vector>

#include "game/enemies/AgentMove.h"
#include "game/enemies/EnemyMove.h"
#include "game/ui/BotCounter.h"
#include "game/ui/CrownCntrl.h"
#include "navigation/NavMesh.h"
#include "navigation/NavMeshAgent.h"
#include "physics/Physics.h"
#include "support/TestWorld.h"

namespace isle::test {

// Where the mesh puts a destination given at `p`.
inline Vec3 NavMeshPoint(Vec3 p) {
    Vec3 out = p;
    NavMesh::SamplePosition(p, 2, out);
    return out;
}

struct CrowdArena {
    TestWorld w;
    std::vector<Ref<Transform>> points;

    explicit CrowdArena(uint64_t seed = 1) : w(TestWorldOptions{seed}) {
        GameObject* floor = w.Create("Floor");
        floor->tag = "Ground";
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {40, 1, 40}; });
        for (Vec3 p : {Vec3(-12, 0, -12), Vec3(12, 0, -12), Vec3(12, 0, 12), Vec3(-12, 0, 12)}) {
            GameObject* pt = w.Create("Point");
            pt->transform()->SetPosition(p);
            points.emplace_back(pt->transform());
        }
        NavMesh::Build();
    }

    // A leader tagged "Player" or "Enemy" with `spots` spots one unit apart behind it.
    GameObject* Leader(const std::string& name, const std::string& tag, Vec3 pos, int spots = 8) {
        GameObject* go = w.Create(name);
        go->tag = tag;
        go->transform()->SetPosition(pos);
        go->AddComponent<RigidBody>([](RigidBody& rb) { rb.SetKinematic(true); });
        go->AddComponent<CapsuleCollider>([](CapsuleCollider& c) { c.center = {0, 1, 0}; });
        go->AddComponent<BotCounter>();
        GameObject* formation = w.Create("Formation", go->transform());
        GameObject* holder = w.Create("Spots", formation->transform());
        for (int i = 0; i < spots; ++i) {
            GameObject* spot = w.Create("Spot" + std::to_string(i), holder->transform());
            spot->transform()->SetLocalPosition({static_cast<float>(i % 3 - 1), 0, -1.5f - static_cast<float>(i / 3)});
        }
        return go;
    }

    AgentMove* Bot(const std::string& name, Vec3 pos) {
        GameObject* go = w.Create(name);
        go->tag = "Bot";
        go->transform()->SetPosition(pos);
        go->AddComponent<RigidBody>([](RigidBody& rb) { rb.SetKinematic(true); });
        go->AddComponent<SphereCollider>([](SphereCollider& c) {
            c.center = {0, 0.5f, 0};
            c.radius = 0.4f;
            c.isTrigger = true;
        });
        go->AddComponent<NavMeshAgent>([](NavMeshAgent& a) { a.radius = 0.4f; });
        return go->AddComponent<AgentMove>([&](AgentMove& m) { m.PatrollPoints = points; });
    }

    static int Count(GameObject* leader) { return leader->GetComponent<BotCounter>()->numOfBots; }

    // Moves a leader in small steps, as a drag would, so contacts along the way are seen.
    void Walk(GameObject* leader, Vec3 to, float speed = 8) { Chase(leader, nullptr, to, speed); }
    // Runs a leader after something that moves, until it is there.
    void Chase(GameObject* leader, Transform* target, Vec3 to = {}, float speed = 8) {
        for (int i = 0; i < 600; ++i) {
            Vec3 p = leader->transform()->Position();
            if (target) to = Vec3(target->Position().x, p.y, target->Position().z);
            if (glm::distance(p, to) < 1e-3f) break;
            leader->transform()->SetPosition(math::MoveTowards(p, to, speed * w.FrameTime()));
            w.Step();
        }
        w.Step(3);
    }
};

}  // namespace isle::test
