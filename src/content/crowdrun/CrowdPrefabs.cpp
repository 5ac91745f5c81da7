#include "content/crowdrun/CrowdPrefabs.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "content/PlayerLook.h"
#include "content/crowdrun/CrowdRules.h"
#include "content/screens/WideWindowHud.h"
#include "content/throwrace/Feedback.h"
#include "content/throwrace/Shapes.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/camera/LookAtCam.h"
#include "game/camera/SetColor.h"
#include "game/enemies/AgentMove.h"
#include "game/enemies/EnemyMove.h"
#include "game/enemies/FieldOfView.h"
#include "game/enemies/RayCastVision.h"
#include "game/enemies/SlowDownRgb.h"
#include "game/runner/CharacterTouchMove.h"
#include "game/ui/BotCounter.h"
#include "game/ui/CrownCntrl.h"
#include "game/ui/RandomNameGenerator.h"
#include "navigation/NavMeshAgent.h"
#include "physics/Physics.h"

namespace isle::crowdrun {

using throwrace::Child;
using throwrace::Shape;

namespace {

// Where the things over a leader's head begin: just over the head's top.
constexpr float kOverheadHeight = 2.6f;

// Every crowd's bots turn red and the player's leader wears the mode's blue or the chosen look: a
// rival wears neither, so the crowd beside the player's leader reads as the player's.
constexpr Color kRivalPalette[] = {Color::FromBytes(150, 70, 220), Color::FromBytes(255, 130, 0),
                                   Color::FromBytes(20, 170, 160),  Color::FromBytes(230, 80, 190),
                                   Color::FromBytes(240, 220, 30),  Color::FromBytes(150, 200, 30),
                                   Color::FromBytes(70, 70, 85),    Color::FromBytes(30, 110, 50)};
constexpr int kPaletteSize = static_cast<int>(std::size(kRivalPalette));

// Where in the palette rival `index` takes its colour: the palette in order, past the colours
// that look like the player's leader.
int PaletteIndex(int index) {
    const Color player = PlayerLeaderColor();
    int seen = 0;
    for (int i = 0; i < kPaletteSize; ++i) {
        if (ColorsLookAlike(kRivalPalette[i], player)) continue;
        if (seen++ == index) return i;
    }
    return index % kPaletteSize;
}

struct Looks {
    MaterialRef floor, wall, obstacle, point, botSkin, botShade, chute, player, crown, beam, cone;
    MaterialRef rival[std::size(kRivalPalette)];
};

const Looks& L() {
    static const Looks l = [] {
        Looks m;
        m.floor = Material::Create("ArenaFloor", Color::FromBytes(120, 200, 140));
        m.wall = Material::Create("ArenaWall", Color::FromBytes(250, 245, 235));
        m.obstacle = Material::Create("ArenaObstacle", Color::FromBytes(255, 180, 70));
        m.point = Material::Create("PatrolPoint", Color::FromBytes(100, 180, 120), ShaderKind::Unlit);
        m.botSkin = Material::Create("BotSkin", Color::FromBytes(235, 235, 240));
        m.botShade = Material::Create("BotShade", Color::FromBytes(150, 150, 160));
        m.chute = Material::Create("Chute", Color::FromBytes(255, 90, 160));
        m.player = Material::Create("PlayerLeader", kPlayerColor);
        m.crown = Material::Create("Crown", Color::FromBytes(255, 205, 40));
        m.beam = Material::Create("Beam", Color(1, 0.95f, 0.4f, 0.55f), ShaderKind::Transparent);
        m.cone = Material::Create("Cone", Color(1, 1, 0.6f, 0.22f), ShaderKind::Transparent);
        for (size_t i = 0; i < std::size(kRivalPalette); ++i)
            m.rival[i] = Material::Create("Rival" + std::to_string(i + 1), kRivalPalette[i]);
        return m;
    }();
    return l;
}

TextLabel* HeadLabel(GameObject& parent, std::string name, Vec3 at, std::string text, float size, Color color) {
    GameObject* go = Child(parent, std::move(name), at);
    go->AddComponent<LookAtCam>();  // the label's own turn follows the camera, as its text does
    return go->AddComponent<TextLabel>([&](TextLabel& t) {
        t.worldSpace = true;
        t.text = std::move(text);
        t.fontSize = size;
        t.color = color;
        t.bold = true;
        t.outlineColor = Color(0, 0, 0, 0.7f);
        t.outlineWidth = 2;
    });
}

// A flat fan on the ground showing a cone of vision.
MeshRef ConeMesh(float radius, float halfAngle) {
    std::vector<Vec3> v{{0, 0, 0}};
    std::vector<uint32_t> t;
    const int steps = 12;
    for (int i = 0; i <= steps; ++i) {
        float a = glm::radians(-halfAngle + 2 * halfAngle * static_cast<float>(i) / steps);
        v.emplace_back(std::sin(a) * radius, 0, std::cos(a) * radius);
        if (i > 0) t.insert(t.end(), {0u, static_cast<uint32_t>(i + 1), static_cast<uint32_t>(i)});
    }
    return Mesh::Create("VisionCone", v, t);
}

// A leader: a body, a ring, spots behind it, the count over its head and the crown above that.
GameObject* Leader(World& world, std::string name, std::string tag, MaterialRef look, std::string plName, float barMax) {
    GameObject* go = world.CreateObject(std::move(name));
    go->tag = std::move(tag);
    go->AddComponent<RigidBody>([](RigidBody& rb) { rb.SetKinematic(true); });
    // A leader's reach is wider than its body: walking agents keep their distance from each other,
    // and a rival must still touch the bots it goes for.
    go->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
        c.center = {0, 1, 0};
        c.radius = 1.1f;
        c.height = 2.4f;
    });
    // The spots: rows of five behind the leader, the nearest first.
    GameObject* formation = Child(*go, "Formation");
    GameObject* spots = Child(*formation, "Spots");
    for (int i = 0; i < 120; ++i) {
        int row = i / 5, col = i % 5;
        float x = (static_cast<float>(col) - 2.f) * 0.85f + (row % 2 ? 0.4f : 0.f);
        Child(*spots, "Spot" + std::to_string(i), {x, 0, -1.4f - static_cast<float>(row) * 0.85f});
    }
    Shape(*go, "Body", Mesh::Capsule(), look, {0, 1, 0}, {1.f, 0.9f, 1.f});
    Shape(*go, "Head", Mesh::Sphere(), look, {0, 2.1f, 0}, {0.7f, 0.7f, 0.7f});
    Shape(*go, "Ring", Mesh::Cylinder(), look, {0, 0.02f, 0}, {1.8f, 0.02f, 1.8f});
    // What floats over the head, lifted as one over a hat and turned to the camera as one: the
    // count, the crown over it and a rival's name over that stand one above the other on the
    // screen however steeply the camera looks down, so none hides another.
    GameObject* overhead = Child(*go, "Overhead", {0, kOverheadHeight, 0});
    overhead->AddComponent<LookAtCam>();
    TextLabel* count = HeadLabel(*overhead, "Count", {0, 0.45f, 0}, "0", 64, Color::White());
    // Leant back a little, so its top shows as a crown's does.
    GameObject* crown = Shape(*overhead, "Crown", Mesh::Cylinder(), L().crown, {0, 1.35f, 0}, {0.6f, 0.2f, 0.6f});
    crown->transform()->SetLocalEulerAngles({-25, 0, 0});
    go->AddComponent<BotCounter>([&](BotCounter& c) {
        c.uiBots = count;
        c.PlayerID = plName;
        c.barMax = barMax;
        c.FeedBackCollect = Ref<FeedbackPlayer>(throwrace::AddSoundFeedback(*go, throwrace::sounds::Pickup));
    });
    go->AddComponent<CrownCntrl>([&](CrownCntrl& c) {
        c.Crown = crown;
        c.PlName = plName;
    });
    return go;
}

}  // namespace


namespace {
// A colour's hue in degrees and its saturation (0 for a grey).
std::pair<float, float> HueOf(Color c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), span = hi - lo;
    if (span <= 0) return {0.f, 0.f};
    const float h = hi == c.r ? std::fmod((c.g - c.b) / span + 6.f, 6.f) : hi == c.g ? (c.b - c.r) / span + 2.f : (c.r - c.g) / span + 4.f;
    return {h * 60.f, span / hi};
}
}  // namespace

bool ColorsLookAlike(Color a, Color b) {
    if (glm::length(Vec3(a.r - b.r, a.g - b.g, a.b - b.b)) < 0.3f) return true;
    // Two strong colours of one hue (a dark green and a light one) read as the same side too.
    const auto [ha, sa] = HueOf(a);
    const auto [hb, sb] = HueOf(b);
    const float apart = std::fabs(ha - hb);
    return sa > 0.3f && sb > 0.3f && std::min(apart, 360.f - apart) < 20.f;
}

Color PlayerLeaderColor() {
    const int look = ChosenLook();
    return look == 0 ? kPlayerColor : PlayerLooks()[static_cast<size_t>(look)].cloth;
}

Color RivalColor(int index) { return kRivalPalette[PaletteIndex(((index % kMaxRivals) + kMaxRivals) % kMaxRivals)]; }

std::string RivalId(int index) { return "Enemy" + std::to_string(index + 1); }

GameObject* BuildArena(World& world, int index, const CrowdLevel& level, std::vector<Ref<Transform>>& points) {
    const float h = level.arenaHalf;
    GameObject* root = world.CreateObject("Arena" + std::to_string(index + 1));
    GameObject* floor = Shape(*root, "Floor", Mesh::Cube(), L().floor, {0, -0.5f, 0}, {2 * h, 1, 2 * h});
    floor->tag = "Ground";
    throwrace::AddBox(*floor, {1, 1, 1});
    for (int side = 0; side < 4; ++side) {
        Vec3 at = side < 2 ? Vec3(side == 0 ? -h - 0.5f : h + 0.5f, 0.75f, 0) : Vec3(0, 0.75f, side == 2 ? -h - 0.5f : h + 0.5f);
        Vec3 size = side < 2 ? Vec3(1, 1.5f, 2 * h + 2) : Vec3(2 * h + 2, 1.5f, 1);
        GameObject* wall = Shape(*root, "Wall", Mesh::Cube(), L().wall, at, size);
        wall->tag = "Obstacle";
        throwrace::AddBox(*wall, {1, 1, 1});
    }
    // Obstacles from the level's own draw, so a level looks the same every time.
    RandomSource draw(1000 + static_cast<uint64_t>(index));
    for (int i = 0; i < level.obstacles; ++i) {
        Vec3 at(draw.Range(-h + 4, h - 4), 0, draw.Range(-h + 4, h - 4));
        // The player's start in the south stays clear.
        if (glm::distance(Vec2(at.x, at.z), Vec2(0, -h * 0.55f)) < 6) at.z = -at.z;
        bool round = i % 3 == 2;
        Vec3 size = round ? Vec3(2.5f, 1.2f, 2.5f) : Vec3(draw.Range(1.5f, 5.f), 1.5f, draw.Range(1.f, 2.5f));
        GameObject* o = Shape(*root, round ? "Pillar" : "Block", round ? Mesh::Cylinder() : Mesh::Cube(), L().obstacle,
                              {at.x, size.y * (round ? 1.f : 0.5f), at.z}, size);
        o->transform()->SetLocalEulerAngles({0, draw.Range(0.f, 90.f), 0});
        o->tag = "Obstacle";
        if (round) o->AddComponent<CapsuleCollider>([](CapsuleCollider& c) { c.height = 2; });
        else throwrace::AddBox(*o, {1, 1, 1});
    }
    // The patrol round: a ring of points inside the walls.
    for (int i = 0; i < 8; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / 8.f;
        float r = h * (i % 2 ? 0.75f : 0.45f);
        GameObject* p = Child(*root, "PatrolPoint" + std::to_string(i), {std::sin(a) * r, 0, std::cos(a) * r});
        points.emplace_back(p->transform());
    }
    root->SetActive(false);
    return root;
}

GameObject* BuildPlayerLeader(World& world) {
    GameObject* go = Leader(world, "Player", "Player", PlayerCloth(L().player), kPlayerId, 1);
    PutOnHat(*go, {0, 2.4f, 0}, 0.72f, go->transform()->Find("Overhead"));
    go->AddComponent<NavMeshAgent>([](NavMeshAgent& a) {
        // Walked by the finger, not by the crowd: the agent only keeps it out of walls and obstacles.
        a.updateRotation = false;
        a.radius = 0.5f;
    })->SetStopped(true);
    go->AddComponent<CharacterTouchMove>([&](CharacterTouchMove& m) {
        m.rgb = go->GetComponent<RigidBody>();
        m.SmoothMove = true;
        m.SmoothSpeed = 6.5f;
        m.boundsMin = {-30, 0, -30};
        m.boundsMax = {30, 0, 30};
    });
    go->AddComponent<FaceMotion>();
    return go;
}

GameObject* BuildRival(World& world, int index, Vec3 at, const std::vector<Ref<Transform>>& points, float barMax,
                       float speed) {
    GameObject* go = Leader(world, RivalId(index), "Enemy", L().rival[PaletteIndex(((index % kMaxRivals) + kMaxRivals) % kMaxRivals)], RivalId(index), barMax);
    go->transform()->SetPosition(at);
    TextLabel* name = HeadLabel(*go->transform()->Find("Overhead")->gameObject(), "Name", {0, 2.05f, 0},
                                RandomNameGenerator::CreateFirstName(), 30, RivalColor(index));
    name->gameObject()->AddComponent<screens::WideWindowWorldLabel>();
    // The cone of vision on the ground and the beam ahead of the eyes.
    GameObject* cone = Child(*go, "Cone", {0, 0.04f, 0});
    cone->AddComponent<MeshRenderer>([&](MeshRenderer& r) { r.Set(ConeMesh(7, 35), L().cone); });
    GameObject* eyes = Child(*go, "Eyes", {0, 2.1f, 0.3f});
    GameObject* beam = Child(*go, "Beam", {0, 0.06f, 0});
    beam->transform()->SetLocalScale({1, 1, 0});
    GameObject* beamModel = Shape(*beam, "BeamModel", Mesh::Cube(), L().beam, {0, 0, 0.5f}, {0.35f, 0.02f, 1});
    beamModel->SetActive(false);
    go->AddComponent<NavMeshAgent>([&](NavMeshAgent& a) {
        a.speed = speed;
        a.acceleration = 12;
        a.radius = 0.5f;
    });
    go->AddComponent<EnemyMove>([&](EnemyMove& m) {
        m.PatrollPoints = points;
        m.feedBackDeath = throwrace::AddExplosionFeedback(*go);
    });
    go->AddComponent<FieldOfView>([](FieldOfView& f) {
        f.viewRadius = 7;
        f.viewAngle = 35;
        f.targetMask = 1 << kBotLayer;
    });
    go->AddComponent<RivalHunter>();
    go->AddComponent<RayCastVision>([&](RayCastVision& v) {
        v.rayPoint = eyes->transform();
        v.rayLength = 12;
        v.ProjectorTrans = beam->transform();
        v.Model = beamModel;
        v.hitLayerMask = ~(1 << kBotLayer);
    });
    return go;
}

std::string RivalName(GameObject* rival) {
    Transform* t = rival ? rival->transform()->Find("Overhead/Name") : nullptr;
    auto* label = t ? t->gameObject()->GetComponent<TextLabel>() : nullptr;
    return label ? label->text : std::string();
}

GameObject* BuildBot(World& world, Transform* parent, Vec3 at, bool parachute, const std::vector<Ref<Transform>>& points,
                     bool asleep) {
    World::BuildScope scope(world);
    GameObject* go = world.CreateObject("Bot", parent);
    go->tag = "Bot";
    go->layer = kBotLayer;
    go->transform()->SetPosition(at);
    go->AddComponent<RigidBody>([&](RigidBody& rb) {
        rb.SetKinematic(!parachute);
        rb.drag = 10;
    });
    go->AddComponent<SphereCollider>([](SphereCollider& c) {
        c.center = {0, 0.6f, 0};
        c.radius = 0.45f;
        c.isTrigger = true;
    });
    GameObject* model = Child(*go, "Model");
    GameObject* body = Shape(*model, "Body", Mesh::Capsule(), L().botSkin, {0, 0.55f, 0}, {0.6f, 0.4f, 0.6f});
    Shape(*model, "Head", Mesh::Sphere(), L().botShade, {0, 1.2f, 0}, {0.45f, 0.45f, 0.45f});
    // Free bots are pale; a crowd's bots turn red.
    auto* colour = body->AddComponent<SetColor>([](SetColor& s) {
        s.Color1 = Color::FromBytes(235, 235, 240);
        s.Color2 = Color::FromBytes(150, 150, 160);
    });
    auto* agent = go->AddComponent<NavMeshAgent>([](NavMeshAgent& a) {
        a.speed = 2.2f;
        a.radius = 0.35f;
        a.acceleration = 10;
    });
    auto* move = go->AddComponent<AgentMove>([&](AgentMove& m) {
        m.PatrollPoints = points;
        m.BotModelColor = colour;
        m.RunningSpeed = 7;
    });
    if (parachute) {
        // Under the canopy the bot is a falling body; it walks once it lands.
        agent->SetEnabled(false);
        move->SetEnabled(false);
        GameObject* chute = Child(*go, "Chute", {0, 1.2f, 0});
        GameObject* swing = Child(*chute, "Swing");
        swing->transform()->SetLocalEulerAngles({-90, 0, 0});
        Shape(*swing, "Canopy", Mesh::Sphere(), L().chute, {0, 1.4f, 0}, {1.8f, 0.5f, 1.8f});
        go->AddComponent<SlowDownRgb>([&](SlowDownRgb& s) {
            s.modelTrans = chute->transform();
            s.FallingDrag = 4;
        });
        go->AddComponent<ParachuteLanding>([&](ParachuteLanding& p) { p.chute = chute; });
    }
    // Inside the build: an asleep bot's components wake with it, not before.
    if (asleep) go->SetActive(false);
    return go;
}

}  // namespace isle::crowdrun
