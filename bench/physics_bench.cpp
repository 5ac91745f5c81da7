// One physics step of a busy island: 200 dynamic bodies resting and colliding on the ground, a few
// knocked up again every half second, and 50 trigger zones they sit in, with the contact hooks
// delivered. Reports the time per step and the heap allocations per step in steady state (ours
// through operator new, Bullet's as its pool counts them), beside the same island on Bullet alone.
// Also a ray cast and a sphere overlap.
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include "engine/World.h"
#include "physics/BulletAllocator.h"
#include "physics/Physics.h"
#include "physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"

namespace {

using namespace isle;

// A running total of the Bullet allocations that reached the heap. Callers subtract an earlier
// reading to get the allocations of a span.
long BulletHeap() { return BulletAllocationCount().fromHeap; }

// Overrides all four contact hooks so that each delivery does a little work. An enter with four
// contact points adds 4, while an exit or a trigger event adds 1.
struct HookCounter : Component {
    int heard = 0;
    void OnCollisionEnter(const Collision& c) override { heard += c.contactCount; }
    void OnCollisionExit(const Collision&) override { ++heard; }
    void OnTriggerEnter(Collider*) override { ++heard; }
    void OnTriggerExit(Collider*) override { ++heard; }
};

struct Island {
    World world;
    // Bound from world in the constructor, so it must stay declared after it.
    PhysicsWorld& physics;
    std::vector<RigidBody*> bodies;
    int step = 0;
    bool knocks = true;

    Island() : world(), physics(world.GetSystem<PhysicsWorld>()) {
        GameObject* ground = world.CreateObject("Ground");
        // The ground box is 1 high and centred at -0.5, which puts its top face at height 0.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {60, 1, 60}; });
        for (int i = 0; i < 200; ++i) {
            GameObject* go = world.CreateObject("Crate");
            // Bodies stand in 20 columns and 5 rows, in two layers of 100. For i = 137 the column
            // is 17, so x is 11.2; the row is 1, so z is -2.4; the layer is 1, so the height is
            // 1.6. RawIsland repeats this formula and must change with it.
            float x = static_cast<float>(i % 20) * 1.6f - 16, z = static_cast<float>(i / 20 % 5) * 1.6f - 4;
            go->transform()->SetPosition({x, 0.5f + static_cast<float>(i / 100) * 1.1f, z});
            bodies.push_back(go->AddComponent<RigidBody>());
            // Odd bodies are boxes and even ones spheres. With 20 columns per row, a column holds
            // a single shape, and the body 100 places later in the upper layer has the same one.
            if (i % 2) go->AddComponent<BoxCollider>();
            else go->AddComponent<SphereCollider>();
            go->AddComponent<HookCounter>();
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* zone = world.CreateObject("Zone");
            // Zones use every second column position (3.2 is twice 1.6) and the same five rows. At
            // height 1 and 2 high they reach from 0 to 2, across both starting layers.
            zone->transform()->SetPosition({static_cast<float>(i % 10) * 3.2f - 16, 1, static_cast<float>(i / 10) * 1.6f - 4});
            zone->AddComponent<BoxCollider>([](BoxCollider& b) {
                b.size = {2, 2, 1};
                b.isTrigger = true;
            });
            zone->AddComponent<HookCounter>();
        }
        // Six simulated seconds pass before anything is measured, so the initial drop and
        // first-time allocations fall outside the timing. Knocks are still on here, whichever
        // argument the benchmark was given.
        for (int i = 0; i < 300; ++i) Step();
    }

    // The counter is advanced before knocks is tested, so it also moves when knocking is off. At
    // step 25 the bodies chosen are 37, 56, 75 and so on, wrapping at 200; the offsets stay below
    // 200, so the ten are distinct.
    void Step() {
        // Every half second ten bodies are knocked up, so contacts keep starting and ending.
        if (++step % 25 == 0 && knocks)
            for (int k = 0; k < 10; ++k) bodies[(step / 25 * 37 + k * 19) % bodies.size()]->AddForce({0, 4, 0}, ForceMode::VelocityChange);
        // Calls the physics system directly rather than stepping the world, which keeps the other
        // systems out of the measured time.
        physics.OnPhysicsStep(0.02f);
    }
};

// Argument 1: bodies are knocked up now and then; 0: the pile settles and stays.
void BM_PhysicsStep(benchmark::State& state) {
    Island island;
    island.knocks = state.range(0) != 0;
    long before = bench::AllocationCount(), bulletBefore = BulletHeap();
    for (auto _ : state) island.Step();
    double steps = static_cast<double>(state.iterations());
    // The Bullet share is kept apart because it is both added to the total and reported alone: 30
    // allocations of ours and 20 of Bullet's over 10 steps give 5 and 2.
    const long bullet = BulletHeap() - bulletBefore;
    state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before + bullet) / steps);
    state.counters["in_bullet"] = benchmark::Counter(static_cast<double>(bullet) / steps);
    // A snapshot after the last step, not an average over the run.
    state.counters["touching_pairs"] = island.physics.TouchingPairCount();
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The same island on Bullet alone: the same shapes, masses, friction, sleeping and knocks, the
// zones as objects without contact response, and the touching pairs read from the manifolds. What
// our layer adds on top is the difference between the two.
struct RawIsland {
    // The world keeps pointers to the dispatcher, broadphase, solver and configuration, so these
    // are declared before it and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
    // Bullet box shapes take half extents, so 30, 0.5, 30 matches the 60 by 1 by 60 ground of
    // Island.
    btBoxShape groundShape{btVector3(30, 0.5f, 30)};
    btBoxShape crateShape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape ballShape{0.5f};
    btBoxShape zoneShape{btVector3(1, 1, 0.5f)};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> zones;
    int step = 0;
    bool knocks = true;
    long touching = 0;

    RawIsland() {
        dyn.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground.setFriction(0.6f);
        // The mask leaves out the static group, so the ground and the zones, all added this way,
        // never pair with one another.
        dyn.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        for (int i = 0; i < 200; ++i) {
            float x = static_cast<float>(i % 20) * 1.6f - 16, z = static_cast<float>(i / 20 % 5) * 1.6f - 4;
            btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(&crateShape) : &ballShape;
            btVector3 inertia;
            shape->calculateLocalInertia(1, inertia);
            // With no motion state, Bullet takes the starting pose from m_startWorldTransform, set
            // on the next line.
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(x, 0.5f + static_cast<float>(i / 100) * 1.1f, z));
            info.m_friction = 0.6f;
            info.m_linearSleepingThreshold = info.m_angularSleepingThreshold = 0.1f;
            // Bullet scales angular velocity by (1 - damping) to the power of the time step. This
            // value turns that into exp(-0.05 * dt), a decay rate of 0.05 per second.
            info.m_angularDamping = 1 - std::exp(-0.05f);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            dyn.addRigidBody(bodies.back().get());
        }
        for (int i = 0; i < 50; ++i) {
            auto zone = std::make_unique<btCollisionObject>();
            zone->setCollisionShape(&zoneShape);
            zone->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
            zone->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                btVector3(static_cast<float>(i % 10) * 3.2f - 16, 1, static_cast<float>(i / 10) * 1.6f - 4)));
            dyn.addCollisionObject(zone.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            zones.push_back(std::move(zone));
        }
        for (int i = 0; i < 300; ++i) Step();
    }
    // The world does not own its objects, and the members declared after it are destroyed first.
    // Removing them here keeps it from reaching freed objects in its own destructor.
    ~RawIsland() {
        for (auto& b : bodies) dyn.removeRigidBody(b.get());
        for (auto& z : zones) dyn.removeCollisionObject(z.get());
        dyn.removeCollisionObject(&ground);
    }

    void Step() {
        if (++step % 25 == 0 && knocks)
            for (int k = 0; k < 10; ++k) {
                btRigidBody* b = bodies[(step / 25 * 37 + k * 19) % bodies.size()].get();
                // Setting a velocity does not wake a sleeping body, so it is activated first;
                // otherwise the knock would not move it.
                b->activate(true);
                b->setLinearVelocity(b->getLinearVelocity() + btVector3(0, 4, 0));
            }
        // Zero substeps makes Bullet advance by exactly the time given, in one step, without
        // accumulating or interpolating.
        dyn.stepSimulation(0.02f, 0, 0.02f);
        touching = 0;
        // A manifold can exist for a pair whose bounds overlap without touching, so only those
        // with a contact point count.
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) touching += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
    }
};

void BM_RawBulletStep(benchmark::State& state) {
    RawIsland island;
    island.knocks = state.range(0) != 0;
    long before = bench::AllocationCount(), bulletBefore = BulletHeap();
    for (auto _ : state) island.Step();
    double steps = static_cast<double>(state.iterations());
    const long bullet = BulletHeap() - bulletBefore;
    state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before + bullet) / steps);
    state.counters["in_bullet"] = benchmark::Counter(static_cast<double>(bullet) / steps);
    state.counters["touching_pairs"] = static_cast<double>(island.touching);
}
BENCHMARK(BM_RawBulletStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Island island;
    RaycastHit hit;
    long before = bench::AllocationCount();
    int hits = 0;
    // The island is not stepped between casts, so each one meets the same scene. The direction is
    // not unit length.
    for (auto _ : state) hits += Physics::Raycast({0, 10, 0}, {0.1f, -1, 0.05f}, hit, 50, kAllLayers);
    long allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_query"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Island island;
    // The array size and the limit passed to the query must agree, as the limit is what bounds the
    // writes.
    Collider* found[50];
    long before = bench::AllocationCount();
    int n = 0;
    for (auto _ : state) n += Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 4, found, 50);
    long allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_query"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
