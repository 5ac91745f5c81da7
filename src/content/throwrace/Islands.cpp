#include "content/throwrace/Islands.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/throwrace/Boss.h"
#include "content/throwrace/Feedback.h"
#include "content/throwrace/Palette.h"
#include "content/throwrace/Shapes.h"
#include "engine/Animator.h"
#include "engine/MeshRenderer.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/Coin.h"
#include "framework/FeedbackPlayer.h"
#include "game/camera/SetColor.h"
#include "game/combat/DoActionOnEnterMM.h"
#include "game/combat/ProjectileMath.h"
#include "game/enemies/ExlpodeMe.h"
#include "game/enemies/RagdollScript.h"
#include "physics/Physics.h"
#include "tween/Tween.h"

namespace isle::throwrace {

namespace {

// --- enemies -------------------------------------------------------------------------------------

// A blast hides some of the bodies it pushes; an enemy whose island comes back from the pool gets
// all its bones back, or it would stand there unseen and untouchable. A hide still pending from a
// blast of the last time out (it waits in real time) is called off, so it cannot take a bone of the
// enemy standing up again.
class StandUpWhole : public Component {
public:
    void OnEnable() override {
        std::vector<RigidBody*>& bones = bones_;
        bones.clear();
        gameObject()->GetComponentsInChildren<RigidBody>(bones, true);
        auto& tweens = world().GetSystem<TweenScheduler>();
        for (RigidBody* b : bones) {
            tweens.Kill(b->gameObject());
            if (!b->gameObject()->activeSelf()) b->gameObject()->SetActive(true);
        }
    }

private:
    std::vector<RigidBody*> bones_;
};

// A bone: its body (kinematic while the enemy stands), its collider tagged "RagDoll" and a joint to
// the bone above, with a visible shape of its own.
GameObject* Bone(GameObject& parent, std::string name, Vec3 localPos, float mass, RigidBody* above) {
    GameObject* bone = Child(parent, std::move(name), localPos);
    bone->tag = "RagDoll";
    bone->layer = layers::Ragdoll;
    bone->AddComponent<RigidBody>([&](RigidBody& rb) {
        rb.mass = mass;
        rb.drag = 0.1f;
        rb.angularDrag = 0.5f;
    });
    bone->GetComponent<RigidBody>()->SetKinematic(true);
    if (above)
        bone->AddComponent<CharacterJoint>([&](CharacterJoint& j) { j.connectedBody = Ref<RigidBody>(above); });
    return bone;
}

void Capsule(GameObject& bone, float radius, float height, Vec3 center) {
    bone.AddComponent<CapsuleCollider>([&](CapsuleCollider& c) {
        c.radius = radius;
        c.height = height;
        c.center = center;
    });
}

const AnimatorControllerRef& EnemyController() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Enemy";
        c->Trigger("Hit").State("Idle", 2.f).State("Hit", 0.4f, false);
        c->OnTrigger("", "Hit", "Hit").OnClipEnd("Hit", "Idle");
        return c;
    }();
    return controller;
}

// Where each bone rests, relative to the bone above; the pose puts every bone back there, so an
// enemy that fell stands up whole when its island comes back from the pool. `above` is the index
// of the bone above (-1: the enemy's root).
struct BoneRest {
    const char* path;
    Vec3 position;
    int above;
};
constexpr BoneRest kEnemyBones[] = {
    {"Hips", {0, 1.0f, 0}, -1},           {"Hips/Chest", {0, 0.45f, 0}, 0},        {"Hips/Chest/Head", {0, 0.5f, 0}, 1},
    {"Hips/Chest/ArmL", {-0.38f, 0.22f, 0}, 1}, {"Hips/Chest/ArmR", {0.38f, 0.22f, 0}, 1},
    {"Hips/LegL", {-0.14f, -0.12f, 0}, 0},  {"Hips/LegR", {0.14f, -0.12f, 0}, 0},
};
constexpr int kEnemyBoneCount = static_cast<int>(std::size(kEnemyBones));
constexpr int kChest = 1, kArmL = 3, kArmR = 4;

// A gentle sway while standing, a flinch when struck and still standing. Each enemy keeps its bones
// once found by path; one that was destroyed or moved under another parent is looked up again.
class EnemyPose {
public:
    void operator()(Animator& a, std::string_view state, float time) {
        Transform* root = a.transform();
        float sway = std::sin(time * 3.14159f) * 6.f;
        float flinch = state == "Hit" ? (1.f - time / 0.4f) * -25.f : 0.f;
        for (int i = 0; i < kEnemyBoneCount; ++i) {
            Transform* t = Bone(root, i);
            if (!t) continue;
            // A bone already where it rests is left alone, so a still hips and legs keep their
            // subtree's poses (and their bodies) as they were.
            if (!Same(t->LocalPosition(), kEnemyBones[i].position)) t->SetLocalPosition(kEnemyBones[i].position);
            if (i == kChest) t->SetLocalEulerAngles({flinch, sway, 0});
            else if (i == kArmL) t->SetLocalEulerAngles({0, 0, -15.f - sway});
            else if (i == kArmR) t->SetLocalEulerAngles({0, 0, 15.f - sway});
            else if (!Same(t->LocalRotation(), kStill)) t->SetLocalRotation(kStill);
        }
    }

private:
    static constexpr Quat kStill{1, 0, 0, 0};  // what a turn of 0, 0, 0 gives, bit for bit

    template <class V> static bool Same(const V& a, const V& b) { return std::memcmp(&a, &b, sizeof(V)) == 0; }

    Transform* Bone(Transform* root, int i) {
        Transform* t = bones_[i].Get();
        const int above = kEnemyBones[i].above;
        Transform* parent = above < 0 ? root : bones_[above].Get();
        if (t && t->Parent() == parent && parent) return t;
        t = root->Find(kEnemyBones[i].path);
        bones_[i] = t;
        return t;
    }

    Ref<Transform> bones_[kEnemyBoneCount];
};

// An enemy in the given clothes and skin; the boss is one, bigger.
void BuildEnemyBody(GameObject& root, const MaterialRef& cloth, const MaterialRef& skin) {
    const Palette& p = Palette::Get();
    GameObject* hips = Bone(root, "Hips", kEnemyBones[0].position, 3.f, nullptr);
    AddBox(*hips, {0.5f, 0.3f, 0.3f});
    Shape(*hips, "Pelvis", Mesh::Cube(), cloth, {0, 0, 0}, {0.5f, 0.3f, 0.3f});

    GameObject* chest = Bone(*hips, "Chest", {0, 0.45f, 0}, 2.f, hips->GetComponent<RigidBody>());
    AddBox(*chest, {0.56f, 0.6f, 0.34f});
    GameObject* torso = Shape(*chest, "Torso", Mesh::Cube(), cloth, {0, 0, 0}, {0.56f, 0.6f, 0.34f});
    torso->AddComponent<SetColor>([&](SetColor& s) { s.Color1 = cloth->color; });

    GameObject* head = Bone(*chest, "Head", {0, 0.5f, 0}, 1.f, chest->GetComponent<RigidBody>());
    head->AddComponent<SphereCollider>([](SphereCollider& c) { c.radius = 0.24f; });
    Shape(*head, "Face", Mesh::Sphere(), skin, {0, 0, 0}, {0.48f, 0.48f, 0.48f});
    Shape(*head, "EyeL", Mesh::Sphere(), p.bomb, {-0.09f, 0.05f, 0.21f}, {0.08f, 0.08f, 0.04f});
    Shape(*head, "EyeR", Mesh::Sphere(), p.bomb, {0.09f, 0.05f, 0.21f}, {0.08f, 0.08f, 0.04f});

    for (int side = 0; side < 2; ++side) {
        float s = side == 0 ? -1.f : 1.f;
        GameObject* arm = Bone(*chest, side == 0 ? "ArmL" : "ArmR", {0.38f * s, 0.22f, 0}, 0.8f,
                               chest->GetComponent<RigidBody>());
        Capsule(*arm, 0.09f, 0.62f, {0, -0.26f, 0});
        Shape(*arm, "Sleeve", Mesh::Capsule(), skin, {0, -0.26f, 0}, {0.18f, 0.31f, 0.18f});
        GameObject* leg = Bone(*hips, side == 0 ? "LegL" : "LegR", {0.14f * s, -0.12f, 0}, 1.2f,
                               hips->GetComponent<RigidBody>());
        Capsule(*leg, 0.11f, 0.9f, {0, -0.42f, 0});
        Shape(*leg, "Trouser", Mesh::Capsule(), cloth, {0, -0.42f, 0}, {0.22f, 0.45f, 0.22f});
    }

    root.AddComponent<StandUpWhole>();
    auto* animator = root.AddComponent<Animator>([](Animator& a) {
        a.controller = EnemyController();
        a.poseHook = EnemyPose();
    });
    FeedbackPlayer* hit = AddHitFeedback(root, torso->GetComponent<MeshRenderer>());
    // A weapon's strike at any bone scores, so the enemy has no scoring zone of its own: a box could
    // never follow a swinging arm down to the shins, and would score a throw that fells nothing.
    root.AddComponent<RagdollScript>([&](RagdollScript& r) {
        r.parentRagdoll = Ref<Transform>(hips->transform());
        r.anim = Ref<Animator>(animator);
        r.force = 28;
        r.upForce = 0.7f;
        r.HitDamageableFeedback = Ref<FeedbackPlayer>(hit);
    });
}

// --- coins ---------------------------------------------------------------------------------------

// Turns the coin about the vertical, so its face catches the light.
class CoinSpin : public Component {
public:
    float degreesPerSecond = 180;
    void Update() override {
        Vec3 e = transform()->LocalEulerAngles();
        transform()->SetLocalEulerAngles({e.x, e.y + degreesPerSecond * Time::DeltaTime(), e.z});
    }
};

// A taken coin hides; when its island comes back from the pool, every coin on it is there again.
class CoinsBack : public Component {
public:
    void OnEnable() override {
        std::vector<Coin*>& coins = coins_;
        coins.clear();
        gameObject()->GetComponentsInChildren<Coin>(coins, true);
        for (Coin* c : coins)
            if (!c->gameObject()->activeSelf()) c->gameObject()->SetActive(true);
    }

private:
    std::vector<Coin*> coins_;
};

void BuildCoin(GameObject& root) {
    const Palette& p = Palette::Get();
    root.tag = "Coin";
    root.layer = layers::Coin;
    // Wider than the coin, so a throw that passes close takes it.
    root.AddComponent<SphereCollider>([](SphereCollider& c) {
        c.radius = 0.6f;
        c.isTrigger = true;
    });
    root.AddComponent<Coin>([](Coin& c) { c.PointsToAdd = kCoinValue; });
    GameObject* spin = Child(root, "Spin");
    spin->AddComponent<CoinSpin>();
    // Stood on its edge, facing the throwers; a raised face on either side reads as a coin.
    GameObject* disc = Shape(*spin, "Disc", Mesh::Cylinder(), p.coin, {0, 0, 0}, {0.95f, 0.06f, 0.95f});
    disc->transform()->SetLocalEulerAngles({90, 0, 0});
    GameObject* face = Shape(*spin, "Face", Mesh::Cylinder(), p.coinFace, {0, 0, 0}, {0.68f, 0.08f, 0.68f});
    face->transform()->SetLocalEulerAngles({90, 0, 0});
}

// The player's hand when a throw leaves it, relative to where the player stands, facing the aim.
constexpr Vec3 kLaunchFromStand{0.3f, 1.9f, 0.75f};
// Enemies are aimed at the chest, bombs at their middle.
constexpr float kChestHeight = 1.4f;
constexpr float kBombMiddle = 0.45f;

// One coin on the player's throw at each target; neighbours sit at different points of their arcs,
// so two coins never crowd one throw.
void Coins(GameObject& island, const std::vector<Vec3>& targets) {
    FeedbackPlayer* glints = AddCoinFeedback(island);
    island.AddComponent<CoinsBack>();
    int i = 0;
    for (Vec3 target : targets) {
        GameObject* c = CoinPrefab()->Instantiate(island.transform());
        c->transform()->SetLocalPosition(OnPlayersThrow(target, i % 2 == 0 ? 0.5f : 0.62f));
        c->GetComponent<Coin>()->PickUpFeedback = Ref<FeedbackPlayer>(glints);
        ++i;
    }
}

// Throws come down on the aim surface at the enemies' depth, wherever the enemy stands behind it.
Vec3 Chest(float x) { return {x, kChestHeight, island::EnemyZ}; }
Vec3 BombAt(float x) { return {x, kBombMiddle, island::EnemyZ}; }

void BuildEnemy(GameObject& root) { BuildEnemyBody(root, Palette::Get().enemyCloth, Palette::Get().enemySkin); }

void BuildBoss(GameObject& root) {
    BuildEnemyBody(root, Palette::Get().bossCloth, Palette::Get().bossSkin);
    AddBossKit(root);
}

// A bomb set off by a throw or a neighbour's blast leaves its island, and every bomb that went off
// is switched off a little later; when the island is laid out again from the pool, each bomb it was
// made with is back on it, whole, where it stood.
class BombsBack : public Component {
public:
    void OnEnable() override {
        if (!noted_) {
            // The first time out every bomb is as it was made.
            noted_ = true;
            std::vector<ExlpodeMe*> found;
            gameObject()->GetComponentsInChildren<ExlpodeMe>(found, true);
            bombs_.reserve(found.size());
            for (ExlpodeMe* b : found)
                bombs_.push_back({Ref<ExlpodeMe>(b), Ref<Transform>(b->transform()->Parent()), b->transform()->LocalPosition(),
                                  b->transform()->LocalRotation()});
            return;
        }
        for (const Kept& k : bombs_) {
            ExlpodeMe* bomb = k.bomb.Get();
            if (!bomb || !k.parent) continue;
            Transform* t = bomb->transform();
            if (t->Parent() != k.parent.Get()) t->SetParent(k.parent.Get(), false);
            t->SetLocalPosition(k.position);
            t->SetLocalRotation(k.rotation);
            // Switched on again, it puts itself back; still on (it left before its time was up), it
            // is told to.
            if (!bomb->gameObject()->activeSelf()) bomb->gameObject()->SetActive(true);
            else bomb->ResetBomb();
            if (auto* body = bomb->GetComponent<RigidBody>()) {
                body->SetPosition(t->Position());
                body->SetRotation(t->Rotation());
            }
        }
    }

private:
    struct Kept {
        Ref<ExlpodeMe> bomb;
        Ref<Transform> parent;
        Vec3 position;
        Quat rotation;
    };
    std::vector<Kept> bombs_;
    bool noted_ = false;
};

// --- props ---------------------------------------------------------------------------------------

void BuildBomb(GameObject& root) {
    const Palette& p = Palette::Get();
    root.AddComponent<RigidBody>([](RigidBody& rb) { rb.mass = 2; });
    root.GetComponent<RigidBody>()->SetKinematic(true);
    root.AddComponent<SphereCollider>([](SphereCollider& c) {
        c.radius = 0.45f;
        c.center = {0, 0.45f, 0};
    });
    GameObject* model = Child(root, "Model");
    Shape(*model, "Ball", Mesh::Sphere(), p.bomb, {0, 0.45f, 0}, {0.9f, 0.9f, 0.9f});
    Shape(*model, "Fuse", Mesh::Cylinder(), p.bombPart, {0, 0.98f, 0}, {0.12f, 0.12f, 0.12f});
    GameObject* parts = Child(root, "Parts");
    for (int i = 0; i < 6; ++i) {
        float a = static_cast<float>(i) * 1.047f;
        GameObject* part = Shape(*parts, "Part" + std::to_string(i), Mesh::Cube(), i % 2 ? p.bomb : p.bombPart,
                                 {std::cos(a) * 0.25f, 0.45f, std::sin(a) * 0.25f}, {0.3f, 0.3f, 0.3f});
        part->AddComponent<RigidBody>([](RigidBody& rb) { rb.mass = 0.3f; });
        part->GetComponent<RigidBody>()->SetKinematic(true);
        AddBox(*part, {1, 1, 1});
        part->SetActive(false);
    }
    FeedbackPlayer* boom = AddExplosionFeedback(root);
    root.AddComponent<ExlpodeMe>([&](ExlpodeMe& b) {
        b.tagsCollide = {"Weapon"};
        b.layerCheck = (1 << layers::Default) | (1 << layers::Ragdoll);
        b.minForce = 10;
        b.maxForce = 18;
        b.radius = 4.5f;
        b.upForce = 1;
        b.model = Ref<GameObject>(model);
        b.exlodeOnCollision = true;
        b.affectOthers = true;
        b.detonateBombs = true;
        // The bomb belongs to a pooled island: it must come back with it, not be destroyed.
        b.destroyOnDisable = false;
        b.parentParts = Ref<Transform>(parts->transform());
        b.ResetTime = 4;
        b.partsMinForce = 4;
        b.partsMaxForce = 8;
        b.partsRadius = 3;
        b.HitDamageableFeedback = Ref<FeedbackPlayer>(boom);
    });
}

void Shield(GameObject& island, Vec3 at) {
    const Palette& p = Palette::Get();
    GameObject* s = Shape(island, "Shield", Mesh::Cube(), p.shield, at + Vec3(0, 0.8f, 0), {1.4f, 1.6f, 0.15f});
    s->tag = "Shield";
    AddBox(*s, {1, 1, 1});
    Shape(*s, "Rim", Mesh::Cube(), p.metal, {0, 0.5f, -0.6f}, {1.05f, 0.08f, 0.4f});
}

void Obstacle(GameObject& island, Vec3 at, Vec3 size) {
    const Palette& p = Palette::Get();
    GameObject* o = Shape(island, "Obstacle", Mesh::Cube(), p.obstacle, at + Vec3(0, size.y * 0.5f, 0), size);
    o->tag = "Obstacle";
    AddBox(*o, {1, 1, 1});
}

void Enemy(GameObject& island, Vec3 at) {
    GameObject* e = EnemyPrefab()->Instantiate(island.transform());
    e->transform()->SetLocalPosition(at);
    // They face the throwers.
    e->transform()->SetLocalEulerAngles({0, 180, 0});
}

void Bomb(GameObject& island, Vec3 at) {
    GameObject* b = BombPrefab()->Instantiate(island.transform());
    b->transform()->SetLocalPosition(at);
}

void Palm(GameObject& island, Vec3 at, float height) {
    const Palette& p = Palette::Get();
    Shape(island, "Trunk", Mesh::Cylinder(), p.wood, at + Vec3(0, height * 0.5f, 0), {0.3f, height * 0.5f, 0.3f});
    Shape(island, "Crown", Mesh::Sphere(), p.grass, at + Vec3(0, height, 0), {1.8f, 0.7f, 1.8f});
}

// The first three children in the order the builder expects, then the ground's look, the goal gate
// and the jump marker in the gap to the next island.
void IslandBase(GameObject& root, MaterialRef groundTint) {
    const Palette& p = Palette::Get();
    root.AddComponent<BombsBack>();
    Child(root, "StandPoint", {0, 0, island::StandZ});
    float length = island::FarEdge - island::NearEdge;
    float midZ = (island::FarEdge + island::NearEdge) * 0.5f;
    GameObject* ground = Shape(root, "Ground", Mesh::Cube(), groundTint, {0, -0.15f, midZ},
                               {island::HalfWidth * 2, 0.3f, length});
    ground->tag = "Ground";
    AddBox(*ground, {1, 1, 1});
    ground->AddComponent<SetColor>([&](SetColor& s) { s.Color1 = groundTint->color; });
    Child(root, "AimPoint", {0, 1, island::AimZ});

    Shape(root, "Cliff", Mesh::Cube(), p.sand, {0, -1.3f, midZ}, {island::HalfWidth * 2 - 0.6f, 2.f, length - 0.6f});

    // The goal stands behind the enemies and starts above their heads, so a throw that knocks an
    // enemy down and bounces on does not carry its thrower to the next island.
    GameObject* goal = Child(root, "Goal", {0, 0, island::GoalZ});
    goal->AddComponent<DoActionOnEnterMM>([&](DoActionOnEnterMM& g) {
        g.EnterFeedbackPlayer = Ref<FeedbackPlayer>(AddGoalFeedback(*goal));
    });
    AddBox(*goal, {island::HalfWidth * 2, 6.f, 1.6f}, {0, 6.f, 0}, true);
    for (float x : {-island::HalfWidth + 0.4f, island::HalfWidth - 0.4f})
        Shape(*goal, "Post", Mesh::Cylinder(), p.wood, {x, 4.5f, 0}, {0.35f, 4.5f, 0.35f});
    Shape(*goal, "Banner", Mesh::Cube(), p.gold, {0, 9.f, 0}, {island::HalfWidth * 2, 0.6f, 0.3f});
    Shape(*goal, "Sill", Mesh::Cube(), p.gold, {0, 3.f, 0}, {island::HalfWidth * 2, 0.2f, 0.2f});
    Shape(*goal, "Curtain", Mesh::Cube(), p.goal, {0, 6.f, 0}, {island::HalfWidth * 2 - 1, 6.f, 0.05f});

    GameObject* marker = Child(root, "JumpMarker", {0, 0.5f, (island::FarEdge + island::Spacing + island::NearEdge) * 0.5f});
    marker->tag = "Jump";
    marker->layer = layers::IgnoreRaycast;
    AddBox(*marker, {island::HalfWidth * 2 + 4, 3.f, 1.f}, {0, 0, 0}, true);
}

void BuildPair(GameObject& root) {
    IslandBase(root, Palette::Get().grass);
    Enemy(root, {-2.5f, 0, island::EnemyZ});
    Enemy(root, {1.5f, 0, island::EnemyZ - 0.4f});
    Palm(root, {-7.5f, 0, 8.5f}, 3.5f);
    Palm(root, {7.2f, 0, -3.f}, 2.8f);
    Coins(root, {Chest(-2.5f), Chest(1.5f)});
}

void BuildShielded(GameObject& root) {
    IslandBase(root, Palette::Get().grass);
    Enemy(root, {-3.f, 0, island::EnemyZ});
    Enemy(root, {0.5f, 0, island::EnemyZ + 0.3f});
    Shield(root, {0.5f, 0, island::EnemyZ - 1.4f});
    Palm(root, {7.5f, 0, 7.5f}, 3.2f);
    Coins(root, {Chest(-3.f), Chest(0.5f)});
}

void BuildBombs(GameObject& root) {
    IslandBase(root, Palette::Get().sand);
    Enemy(root, {-3.5f, 0, island::EnemyZ});
    Enemy(root, {2.f, 0, island::EnemyZ});
    Bomb(root, {-1.f, 0, island::EnemyZ - 0.3f});
    Bomb(root, {4.f, 0, island::EnemyZ + 0.5f});
    Coins(root, {Chest(-3.5f), BombAt(-1.f), Chest(2.f)});
}

void BuildWall(GameObject& root) {
    IslandBase(root, Palette::Get().grass);
    Enemy(root, {-4.f, 0, island::EnemyZ + 0.4f});
    Enemy(root, {-0.5f, 0, island::EnemyZ});
    Enemy(root, {3.f, 0, island::EnemyZ + 0.4f});
    Obstacle(root, {-1.f, 0, island::EnemyZ - 2.2f}, {5.f, 0.9f, 0.8f});
    Palm(root, {-7.8f, 0, 0.f}, 3.f);
    Coins(root, {Chest(-4.f), Chest(-0.5f), Chest(3.f)});
}

void BuildCrowd(GameObject& root) {
    IslandBase(root, Palette::Get().sand);
    Enemy(root, {-4.5f, 0, island::EnemyZ});
    Enemy(root, {-2.f, 0, island::EnemyZ + 0.5f});
    Enemy(root, {1.f, 0, island::EnemyZ});
    Enemy(root, {3.5f, 0, island::EnemyZ + 0.5f});
    Shield(root, {-2.f, 0, island::EnemyZ - 1.2f});
    Bomb(root, {-0.5f, 0, island::EnemyZ + 0.2f});
    Coins(root, {Chest(-4.5f), Chest(1.f), Chest(3.5f)});
}

void BuildFort(GameObject& root) {
    IslandBase(root, Palette::Get().rock);
    Enemy(root, {-3.f, 0, island::EnemyZ});
    Enemy(root, {0.f, 0, island::EnemyZ + 0.6f});
    Enemy(root, {3.f, 0, island::EnemyZ});
    Shield(root, {-3.f, 0, island::EnemyZ - 1.3f});
    Shield(root, {3.f, 0, island::EnemyZ - 1.3f});
    Obstacle(root, {0.f, 0, island::EnemyZ - 2.5f}, {2.f, 1.1f, 1.f});
    Bomb(root, {1.6f, 0, island::EnemyZ + 0.3f});
    Bomb(root, {-1.6f, 0, island::EnemyZ + 0.3f});
    Coins(root, {Chest(-3.f), BombAt(-1.6f), Chest(3.f)});
}

// The heavier islands of later levels keep their enemies out on the flanks, away from the middle
// the opponents throw at, and far enough apart that one falling does not take its neighbour: the
// player has to clear them one by one, aiming wide, while the opponents race on.
void Flanks(GameObject& root, std::initializer_list<float> xs, float z) {
    for (float x : xs) {
        Enemy(root, {-x, 0, z});
        Enemy(root, {x, 0, z});
    }
}

void BuildCamp(GameObject& root) {
    IslandBase(root, Palette::Get().grass);
    Flanks(root, {4.4f, 7.f}, island::EnemyZ);
    Shield(root, {0.f, 0, island::EnemyZ - 1.2f});
    Palm(root, {0.5f, 0, 9.5f}, 3.4f);
    Coins(root, {Chest(-7.f), Chest(-4.4f), Chest(4.4f), Chest(7.f)});
}

void BuildBarracks(GameObject& root) {
    IslandBase(root, Palette::Get().sand);
    Flanks(root, {3.6f, 5.8f, 7.9f}, island::EnemyZ);
    Shield(root, {0.f, 0, island::EnemyZ - 1.2f});
    Shield(root, {-5.8f, 0, island::EnemyZ - 1.4f});
    Obstacle(root, {5.8f, 0, island::EnemyZ - 2.2f}, {3.f, 0.8f, 0.8f});
    Coins(root, {Chest(-7.9f), Chest(-3.6f), Chest(3.6f), Chest(5.8f), Chest(7.9f)});
}

void BuildKeep(GameObject& root) {
    IslandBase(root, Palette::Get().rock);
    Flanks(root, {3.6f, 5.8f, 7.9f}, island::EnemyZ);
    Flanks(root, {6.9f}, island::EnemyZ + 1.9f);
    Shield(root, {0.f, 0, island::EnemyZ - 1.2f});
    Shield(root, {-3.6f, 0, island::EnemyZ - 1.4f});
    Shield(root, {3.6f, 0, island::EnemyZ - 1.4f});
    Obstacle(root, {-6.9f, 0, island::EnemyZ - 2.2f}, {2.4f, 0.9f, 0.8f});
    Coins(root, {Chest(-5.8f), Chest(-3.6f), Chest(3.6f), Chest(5.8f), Chest(7.9f)});
}

void BuildCitadel(GameObject& root) {
    IslandBase(root, Palette::Get().rock);
    Flanks(root, {3.6f, 5.8f, 7.9f}, island::EnemyZ);
    Flanks(root, {4.7f, 6.9f}, island::EnemyZ + 1.9f);
    Shield(root, {0.f, 0, island::EnemyZ - 1.2f});
    Shield(root, {-3.6f, 0, island::EnemyZ - 1.4f});
    Shield(root, {3.6f, 0, island::EnemyZ - 1.4f});
    Obstacle(root, {-6.9f, 0, island::EnemyZ - 2.2f}, {2.4f, 1.f, 0.8f});
    Obstacle(root, {6.9f, 0, island::EnemyZ - 2.2f}, {2.4f, 1.f, 0.8f});
    Coins(root, {Chest(-7.9f), Chest(-5.8f), Chest(-3.6f), Chest(3.6f), Chest(5.8f), Chest(7.9f)});
}

// The boss's island: the boss in the middle and the reward chest beside it. No bombs: one blown
// into the bat's reach would be batted back among the throwers. The later bosses' islands hang
// more coins on the throws at the boss.
void BuildBossIsland(GameObject& root, std::initializer_list<float> coinsAt) {
    IslandBase(root, Palette::Get().rock);
    GameObject* boss = BossPrefab()->Instantiate(root.transform());
    boss->transform()->SetLocalPosition({0, 0, island::EnemyZ});
    boss->transform()->SetLocalEulerAngles({0, 180, 0});
    boss->transform()->SetLocalScale(Vec3(kBossScale));
    AddBossStage(root, *boss);
    std::vector<Vec3> coins;
    for (float x : coinsAt) coins.push_back(Chest(x));
    Coins(root, coins);
}

}  // namespace

PrefabRef BossPrefab() {
    static const PrefabRef prefab = MakePrefab("Boss", BuildBoss, "Enemy");
    return prefab;
}

PrefabRef EnemyPrefab() {
    static const PrefabRef prefab = MakePrefab("Enemy", BuildEnemy, "Enemy");
    return prefab;
}

PrefabRef CoinPrefab() {
    static const PrefabRef prefab = MakePrefab("Coin", BuildCoin, "Coin");
    return prefab;
}

Vec3 OnPlayersThrow(Vec3 target, float along) {
    const Vec3 stand{kLaneX[kPlayerLane], 0, island::StandZ};
    Vec3 ahead = target - stand;
    ahead.y = 0;
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec3(0, 0, 1);
    const Vec3 right{ahead.z, 0, -ahead.x};
    const Vec3 from = stand + right * kLaunchFromStand.x + Vec3(0, kLaunchFromStand.y, 0) + ahead * kLaunchFromStand.z;
    const float g = glm::length(Physics::Gravity()) > 0 ? glm::length(Physics::Gravity()) : 9.81f;
    const std::optional<Vec3> v = ProjectileMath::LaunchVelocity(from, target, 45, g);
    if (!v) return glm::mix(from, target, along);
    const Vec3 planar = target - from;
    const float reach = std::sqrt(planar.x * planar.x + planar.z * planar.z);
    const float t = along * reach / std::sqrt(v->x * v->x + v->z * v->z);
    return from + *v * t + Vec3(0, -0.5f * g * t * t, 0);
}

PrefabRef BombPrefab() {
    static const PrefabRef prefab = MakePrefab("Bomb", BuildBomb, "Bomb");
    return prefab;
}

const std::vector<PrefabRef>& IslandTemplates() {
    // Names are what the pool looks copies up by; the builder asks by name.
    static const std::vector<PrefabRef> templates = {
        MakePrefab("IslandPair", BuildPair, "Section"),         MakePrefab("IslandShielded", BuildShielded, "Section"),
        MakePrefab("IslandBombs", BuildBombs, "Section"),       MakePrefab("IslandWall", BuildWall, "Section"),
        MakePrefab("IslandCrowd", BuildCrowd, "Section"),       MakePrefab("IslandFort", BuildFort, "Section"),
        MakePrefab("IslandCamp", BuildCamp, "Section"),         MakePrefab("IslandBarracks", BuildBarracks, "Section"),
        MakePrefab("IslandKeep", BuildKeep, "Section"),         MakePrefab("IslandCitadel", BuildCitadel, "Section"),
        MakePrefab("IslandBoss", [](GameObject& r) { BuildBossIsland(r, {-1.2f, 0.f, 1.2f}); }, "Section"),
        MakePrefab("IslandBoss2", [](GameObject& r) { BuildBossIsland(r, {-1.8f, -0.9f, 0.f, 0.9f, 1.8f}); }, "Section"),
        MakePrefab("IslandBoss3", [](GameObject& r) { BuildBossIsland(r, {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f}); },
                   "Section"),
    };
    return templates;
}

PrefabRef IslandTemplate(IslandKind kind) { return IslandTemplates()[static_cast<size_t>(kind)]; }

int EnemiesOn(IslandKind kind) {
    constexpr int counts[] = {2, 2, 2, 3, 4, 3, 4, 6, 8, 10, 1, 1, 1};
    return counts[static_cast<int>(kind)];
}

}  // namespace isle::throwrace
