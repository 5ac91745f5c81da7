#include "content/bombdrive/Arena.h"

#include <cmath>

#include "content/bombdrive/Cars.h"
#include "content/bombdrive/Look.h"
#include "content/bombdrive/Rules.h"
#include "content/throwrace/Feedback.h"
#include "content/throwrace/Shapes.h"
#include "engine/LineRenderer.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "game/enemies/DoActionOnEnter.h"
#include "game/enemies/LaserScript.h"
#include "game/enemies/MoveObstacle.h"
#include "game/enemies/RemoveOnContact.h"
#include "game/enemies/ResetMyPosAndRot.h"
#include "game/vehicles/CountPoints.h"
#include "game/vehicles/Track.h"
#include "physics/Physics.h"
#include "physics/PhysicsWorld.h"

namespace isle::bombdrive {

using throwrace::AddBox;
using throwrace::Child;
using throwrace::Shape;

namespace {

constexpr float kCell = 2.5f;

bool InSquare(float x, float z, Vec3 centre, float half) {
    return std::abs(x - centre.x) < half && std::abs(z - centre.z) < half;
}

// A solid box showing its own shape, tagged.
GameObject* Block(GameObject& parent, const char* name, const char* tag, MaterialRef m, Vec3 at, Vec3 size) {
    GameObject* b = Shape(parent, name, Mesh::Cube(), std::move(m), at, size);
    b->tag = tag;
    AddBox(*b, {1, 1, 1});
    return b;
}

GameObject* Zone(GameObject& parent, const char* name, Vec3 centre, ZoneType type) {
    const Look& l = Look::Get();
    GameObject* zone = Child(parent, name, centre);
    // The pad is ground with the zone's type, for what lands on it; the column above it scores.
    GameObject* pad = Block(*zone, "Pad", "Ground", type == ZoneType::PLAYER ? l.playerZone : l.enemyZone,
                            {0, 0.06f, 0}, {arena::ZoneHalf * 2, 0.12f, arena::ZoneHalf * 2});
    pad->AddComponent<CountPoints>([&](CountPoints& c) { c.curZone = type; });
    GameObject* column = Child(*zone, "ScoreColumn", {0, 2.5f, 0});
    AddBox(*column, {arena::ZoneHalf * 2, 5.f, arena::ZoneHalf * 2}, {0, 0, 0}, true);
    column->AddComponent<CountPoints>([&](CountPoints& c) { c.curZone = type; });
    // A low fence: a car cannot roll in, a thrown bomb sails over.
    const float f = arena::ZoneHalf + 0.2f;
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float s = side % 2 ? 1.f : -1.f;
        Vec3 at = alongX ? Vec3(0, 0.45f, s * f) : Vec3(s * f, 0.45f, 0);
        Vec3 size = alongX ? Vec3(f * 2 + 0.4f, 0.9f, 0.4f) : Vec3(0.4f, 0.9f, f * 2 + 0.4f);
        Block(*zone, "Fence", "Wall", l.wall, at, size);
        // Above the fence, for the cars only: a car driven hard at it would climb over and be shut
        // in the zone; a bomb still sails over.
        GameObject* guard = Child(*zone, "CarFence", at + Vec3(0, 1.5f, 0));
        guard->layer = layers::CarFence;
        AddBox(*guard, {size.x, 3.f, size.z});
    }
    return zone;
}

}  // namespace

bool IsDirt(float x, float z) {
    const float ring = arena::ZoneHalf + 0.4f + arena::DirtRing;
    if (InSquare(x, z, arena::PlayerZone, ring)) return true;
    for (const Vec3& c : arena::EnemyZones)
        if (InSquare(x, z, c, ring)) return true;
    // Two patches in the open, where a jump over a block is not to be had.
    return InSquare(x, z, {12, 0, -14}, 3.8f) || InSquare(x, z, {-13, 0, 13}, 3.8f);
}

FloorMesh MakeFloorMesh() {
    FloorMesh m;
    m.subMeshes.resize(2);
    const int cells = static_cast<int>(arena::Half * 2 / kCell);
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const float x0 = -arena::Half + kCell * static_cast<float>(i), z0 = -arena::Half + kCell * static_cast<float>(j);
            const int base = static_cast<int>(m.vertices.size());
            m.vertices.insert(m.vertices.end(), {{x0, 0, z0}, {x0 + kCell, 0, z0}, {x0 + kCell, 0, z0 + kCell}, {x0, 0, z0 + kCell}});
            auto& list = m.subMeshes[IsDirt(x0 + kCell * 0.5f, z0 + kCell * 0.5f) ? 1 : 0];
            // Facing up: cross(b - a, c - a) points along +y.
            list.insert(list.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    return m;
}

Arena BuildArena(World& world) {
    const Look& l = Look::Get();
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    for (int layer = 0; layer < 32; ++layer)
        if (layer != layers::IgnoreRaycast) physics.IgnoreLayerCollision(layers::CarFence, layer);
    Arena a;
    a.root = world.CreateObject("Arena");

    // --- the floor: grass and dirt, read by the cars' ground rays ---
    GameObject* floor = Child(*a.root, "Floor");
    floor->tag = "Ground";
    FloorMesh fm = MakeFloorMesh();
    std::vector<uint32_t> grass(fm.subMeshes[0].begin(), fm.subMeshes[0].end());
    auto mesh = Mesh::Create("ArenaFloor", fm.vertices, grass);
    mesh->subMeshes.emplace_back(fm.subMeshes[1].begin(), fm.subMeshes[1].end());
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    floor->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = mesh;
        r.sharedMaterials = {l.grass, l.dirt};
    });
    floor->AddComponent<MeshCollider>([&](MeshCollider& c) { c.SetMesh(fm.vertices, fm.subMeshes); });

    // --- walls round the field ---
    const float h = arena::Half;
    Block(*a.root, "WallNorth", "Wall", l.wall, {0, 0.75f, h + 0.5f}, {h * 2 + 2, 1.5f, 1});
    Block(*a.root, "WallSouth", "Wall", l.wall, {0, 0.75f, -h - 0.5f}, {h * 2 + 2, 1.5f, 1});
    Block(*a.root, "WallWest", "Wall", l.wall, {-h - 0.5f, 0.75f, 0}, {1, 1.5f, h * 2 + 2});
    Block(*a.root, "WallEast", "Wall", l.wall, {h + 0.5f, 0.75f, 0}, {1, 1.5f, h * 2 + 2});
    // Above the low walls, unseen, the field goes on being walled: a car a mine throws high comes
    // down inside, never out over the wall into nothing.
    for (const auto& [at, size] : {std::pair{Vec3(0, 0, h + 0.5f), Vec3(h * 2 + 2, 1, 1)},
                                   std::pair{Vec3(0, 0, -h - 0.5f), Vec3(h * 2 + 2, 1, 1)},
                                   std::pair{Vec3(-h - 0.5f, 0, 0), Vec3(1, 1, h * 2 + 2)},
                                   std::pair{Vec3(h + 0.5f, 0, 0), Vec3(1, 1, h * 2 + 2)}}) {
        GameObject* guard = Child(*a.root, "WallGuard", at + Vec3(0, 7.5f, 0));
        guard->tag = "Wall";
        guard->layer = layers::CarFence;
        AddBox(*guard, {size.x, 12.f, size.z});
    }

    // --- zones ---
    a.playerZone = Zone(*a.root, "PlayerZone", arena::PlayerZone, ZoneType::PLAYER);
    for (int i = 0; i < 3; ++i)
        a.enemyZones[i] = Zone(*a.root, i == 0 ? "EnemyZone1" : i == 1 ? "EnemyZone2" : "EnemyZone3", arena::EnemyZones[i],
                               ZoneType::ENEMY);

    // --- ramps to jump the blocks ---
    for (const auto& [at, yaw] : {std::pair{Vec3(-13, 0, -8), 0.f}, std::pair{Vec3(13, 0, 8), 180.f}}) {
        GameObject* ramp = Block(*a.root, "Ramp", "Ground", l.ramp, at + Vec3(0, 0.2f, 0), {4, 0.4f, 6});
        ramp->transform()->SetLocalEulerAngles({-12, yaw, 0});
    }

    // --- loose cones and a few set pieces, named for the track's set-up ---
    GameObject* track = Child(*a.root, "Track");
    const Vec3 cones[] = {{-13, 0, -2}, {-12, 0, -1}, {-14, 0, -1}, {13, 0, 2}, {12, 0, 1}, {14, 0, 1},
                          {-4, 0, 0},   {4, 0, 0},    {0, 0, 4},    {-7, 0, 14}, {7, 0, -14}};
    for (const Vec3& c : cones) {
        GameObject* cone = Shape(*track, "Cone%physics", Mesh::Cube(), l.prop, c + Vec3(0, 0.4f, 0), {0.6f, 0.8f, 0.6f});
        cone->AddComponent<MeshCollider>([](MeshCollider& m) {
            std::vector<Vec3> v;
            for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
            m.SetMesh(v, {});
        });
    }
    GameObject* sign = Shape(*track, "Sign%billboard", Mesh::Quad(), l.ramp, {-20, 2.5f, -28.9f}, {6, 2, 1});
    sign->transform()->SetLocalEulerAngles({0, 180, 0});
    GameObject* puddle = Shape(*track, "Puddle%water", Mesh::Plane(), l.cabin, {-20, 0.02f, 18}, {0.35f, 1, 0.35f});
    (void)puddle;
    track->AddComponent<Track>();
    // Knocked cones come back for the next level, free to be knocked again.
    track->AddComponent<ResetMyPosAndRot>([](ResetMyPosAndRot& r) { r.IsKinematicAfterReset = false; });

    // --- moving blocks ---
    struct MoverPlan {
        Vec3 from, to;
    };
    const MoverPlan plans[] = {{{-14, 0, 4}, {-4, 0, 4}}, {{14, 0, -4}, {4, 0, -4}}, {{-6, 0, 8}, {6, 0, 8}}};
    for (const MoverPlan& p : plans) {
        GameObject* m = Block(*a.root, "Mover", "Wall", l.mover, p.from + Vec3(0, 0.8f, 0), {2.2f, 1.6f, 2.2f});
        m->AddComponent<RigidBody>()->SetKinematic(true);
        a.movers.push_back(m->AddComponent<MoveObstacle>([&](MoveObstacle& o) {
            o.moveTo = p.to + Vec3(0, 0.8f, 0);
            o.moveTime = 3;
            o.loop = true;
            o.easeFun = Ease::InOutSine;
            o.delayStart = 0.3f;
            o.delayEnd = 0.3f;
        }));
    }

    // --- the snatcher: a glowing gate in front of the north zone that takes a carried bomb ---
    a.snatcher = Child(*a.root, "Snatcher", {0, 0, 12});
    Block(*a.snatcher, "PostL", "Wall", l.post, {-4.5f, 1.2f, 0}, {0.5f, 2.4f, 0.5f});
    Block(*a.snatcher, "PostR", "Wall", l.post, {4.5f, 1.2f, 0}, {0.5f, 2.4f, 0.5f});
    Shape(*a.snatcher, "Beam", Mesh::Cube(), l.snatcher, {0, 2.3f, 0}, {9, 0.15f, 0.15f});
    Shape(*a.snatcher, "Curtain", Mesh::Cube(), l.snatcher, {0, 1.2f, 0}, {8.4f, 0.05f, 0.05f});
    GameObject* field = Child(*a.snatcher, "Field", {0, 1.5f, 0});
    AddBox(*field, {8.5f, 3.f, 0.6f}, {0, 0, 0}, true);
    field->AddComponent<RemoveOnContact>([](RemoveOnContact& r) { r.removeMe = RemoveMe::other; });

    // --- the bullseye: rolling over it calls a bonus drop ---
    a.target = Child(*a.root, "Bullseye", {-7, 0, -5});
    Shape(*a.target, "Ring", Mesh::Cylinder(), l.enemyZone, {0, 0.02f, 0}, {3.f, 0.02f, 3.f});
    Shape(*a.target, "Dot", Mesh::Cylinder(), l.target, {0, 0.04f, 0}, {1.4f, 0.02f, 1.4f});
    GameObject* post = Block(*a.target, "Post", "Target", l.target, {0, 0.6f, 0}, {0.5f, 1.2f, 0.5f});
    (void)post;
    GameObject* pad = Child(*a.target, "Pad", {0, 1, 0});
    AddBox(*pad, {3.f, 2.f, 3.f}, {0, 0, 0}, true);
    pad->AddComponent<DoActionOnEnter>();

    // --- the laser turret in the middle: its beam sweeps the field ---
    GameObject* turret = Child(*a.root, "Turret", {9, 0, 1});
    Block(*turret, "Base", "Wall", l.post, {0, 0.6f, 0}, {1.6f, 1.2f, 1.6f});
    a.laser = Child(*turret, "Laser", {0, 1.4f, 0});
    Shape(*a.laser, "Head", Mesh::Sphere(), l.laser, {0, 0, 0}, {0.6f, 0.6f, 0.6f});
    a.laser->AddComponent<Spin>([](Spin& s) { s.degreesPerSecond = 45; });
    a.laser->AddComponent<LineRenderer>([&](LineRenderer& line) {
        line.useWorldSpace = false;
        line.startWidth = line.endWidth = 0.08f;
        line.startColor = line.endColor = Color::FromBytes(255, 60, 60);
        line.sharedMaterials.assign(1, l.laser);
        line.SetPositionCount(2);
        line.SetPosition(0, {0, 0, 0});
        line.SetPosition(1, {-50, 0, 0});
    });

    // --- where things fall from ---
    GameObject* points = Child(*a.root, "FallPoints");
    for (const Vec3& p : {Vec3(-8, 14, -12), Vec3(8, 14, -10), Vec3(-15, 14, 6), Vec3(15, 14, -8), Vec3(6, 14, 14),
                          Vec3(-10, 14, 18), Vec3(0, 14, 0)})
        a.minePoints.push_back(Child(*points, "MinePoint", p)->transform());
    for (const Vec3& p : {Vec3(-18, 16, -16), Vec3(18, 16, 16), Vec3(-18, 16, 16), Vec3(18, 16, -16), Vec3(0, 16, 0)})
        a.dropPoints.push_back(Child(*points, "DropPoint", p)->transform());
    return a;
}

}  // namespace isle::bombdrive
