/*
 * Builds the tube race's runners and tubes as prefabs and holds the small components that drive
 * them in play. RunnerPrefab puts a tube list, a character with its boned figure, and a probe
 * under one moving root; TubePrefab supplies the tube that root's PlayerAddNewTube uses as its
 * template. The pieces then meet through the object tree and events: a tube notices by itself that
 * it has lost its parent, StackSettle waits for the lost-tube event carrying its root's name, and
 * RunnerAnimDriver reads PlayerMove to set the animator that PoseRunner poses. Object names
 * therefore matter, as bones, labels and events are matched by them.
 */
#include "content/tuberun/Runners.h"

#include <cmath>

#include "content/PlayerName.h"
#include "content/PlayerLook.h"
#include "content/screens/WideWindowHud.h"
#include "content/throwrace/Feedback.h"
#include "content/throwrace/Palette.h"
#include "content/throwrace/Shapes.h"
#include "engine/Animator.h"
#include "engine/MeshRenderer.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/TwoBoneIK.h"
#include "engine/World.h"
#include "game/camera/LookAtCam.h"
#include "game/core/ObjectPooler.h"
#include "game/enemies/RagdollScript.h"
#include "game/runner/PlayerAddNewTube.h"
#include "game/runner/PlayerCheckCol.h"
#include "game/runner/PlayerCheckGO.h"
#include "game/runner/PlayerMove.h"
#include "game/runner/RemoveParentOnColl.h"
#include "game/ui/AnimHelper.h"
#include "game/ui/CrownCntrl.h"
#include "game/ui/PlayerUIMgr.h"
#include "game/ui/WorldLabelSize.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/CharacterJoint.h"
#include "physics/SphereCollider.h"

namespace isle::tuberun {

using throwrace::AddBox;
using throwrace::Child;
using throwrace::Palette;
using throwrace::Shape;

namespace {

// Made on the first call and kept, so the tubes share one material.
const MaterialRef& TubeMaterial() {
    static const MaterialRef m = Material::Create("Tube", Color::FromBytes(255, 150, 40));
    return m;
}
const MaterialRef& TubeRimMaterial() {
    static const MaterialRef m = Material::Create("TubeRim", Color::FromBytes(255, 236, 200));
    return m;
}
// Index 0 is the player's cloth and the rivals wrap round three colours: 1, 2 and 3 read entries
// 0, 1 and 2, and 4 reads entry 0 again. The index must not be negative, as the remainder would
// then fall outside the array.
MaterialRef Cloth(int i) {
    const Palette& p = Palette::Get();
    return i == 0 ? p.playerCloth : p.opponentCloth[(i - 1) % 3];
}

// --- the figure --------------------------------------------------------------------------------

struct BoneRest {
    // Path from the model down. It has to match the names BuildFigure gives its bones; PoseRunner
    // skips a path it can't find.
    const char* path;
    // BuildFigure reads these by fixed place in the table: 0 hips, 1 chest, 2 head, then left and
    // right pairs starting at 3 for arms, 5 for thighs, 7 for shins and 9 for feet. A bone
    // inserted in the middle would shift the limbs after it.
    Vec3 position;
};
// Where each bone rests relative to the one above; the pose puts them back there every frame, so a
// runner that fell stands up whole at the next level.
constexpr BoneRest kBones[] = {
    {"Hips", {0, 0.92f, 0}},
    {"Hips/Chest", {0, 0.36f, 0}},
    {"Hips/Chest/Head", {0, 0.46f, 0}},
    {"Hips/Chest/ArmL", {-0.3f, 0.2f, 0}},
    {"Hips/Chest/ArmR", {0.3f, 0.2f, 0}},
    {"Hips/ThighL", {-0.12f, -0.06f, 0}},
    {"Hips/ThighR", {0.12f, -0.06f, 0}},
    {"Hips/ThighL/ShinL", {0, -0.4f, 0}},
    {"Hips/ThighR/ShinR", {0, -0.4f, 0}},
    {"Hips/ThighL/ShinL/FootL", {0, -0.4f, 0}},
    {"Hips/ThighR/ShinR/FootR", {0, -0.4f, 0}},
};

// Running: the feet's targets go round an oval under the hips, the arms swing against them, the
// chest bobs; the victory is a hop with both arms up. The legs follow their targets by the solver.
void PoseRunner(Animator& a, std::string_view state, float time) {
    // The animator sits on the model, so this is the parent of the hips, the foot targets and the
    // knee hints.
    Transform* root = a.transform();
    for (const BoneRest& b : kBones) {
        if (Transform* t = root->Find(b.path)) {
            t->SetLocalPosition(b.position);
            t->SetLocalEulerAngles({0, 0, 0});
        }
    }
    const bool running = state == "Run";
    const bool victory = state == "Victory";
    // One full stride takes 0.55 seconds, the same length as the controller's Run state, so the
    // clip ends where it began and loops without a jump. Change the two together.
    const float phase = time * 6.2831853f / 0.55f;
    Transform* hips = root->Find("Hips");
    Transform* chest = root->Find("Hips/Chest");
    Transform* armL = root->Find("Hips/Chest/ArmL");
    Transform* armR = root->Find("Hips/Chest/ArmR");
    // The absolute sine peaks twice in a stride, once for each step. The victory hop replaces it
    // with higher bounces, one about every 0.45 seconds (pi / 7).
    float bob = running ? std::fabs(std::sin(phase)) * 0.05f : 0.f;
    if (victory) bob = std::fabs(std::sin(time * 7.f)) * 0.25f;
    if (hips) hips->SetLocalPosition(kBones[0].position + Vec3{0, bob, 0});
    if (chest) chest->SetLocalEulerAngles({running ? 12.f : 0.f, 0, 0});
    const float swing = running ? std::sin(phase) * 45.f : 0.f;
    if (armL) armL->SetLocalEulerAngles(victory ? Vec3{0, 0, -150.f} : Vec3{swing, 0, -8.f});
    if (armR) armR->SetLocalEulerAngles(victory ? Vec3{0, 0, 150.f} : Vec3{-swing, 0, 8.f});
    for (int side = 0; side < 2; ++side) {
        Transform* target = root->Find(side == 0 ? "FootTargetL" : "FootTargetR");
        if (!target) continue;
        const float x = side == 0 ? -0.12f : 0.12f;
        // The right foot is half a stride behind the left, so while one is lifted the other is
        // down.
        const float p = phase + (side == 0 ? 0.f : 3.14159265f);
        // The negative half of the sine is cut to zero, which flattens the bottom of the oval at
        // the height of 0.07 instead of pushing the foot into the ground. The bob is added here as
        // well as to the hips, so bouncing doesn't change how far the leg must reach.
        if (running) target->SetLocalPosition({x, 0.07f + std::fmax(0.f, std::sin(p)) * 0.22f + bob, std::cos(p) * 0.28f});
        else target->SetLocalPosition({x, 0.07f + bob, 0});
    }
}

const AnimatorControllerRef& RunnerController() {
    // One controller, built on first use, serves every runner; what differs between runners is
    // kept in their own Animator.
    static const AnimatorControllerRef c = [] {
        auto ctl = std::make_shared<AnimatorController>();
        ctl->name = "Runner";
        ctl->Bool("run").Trigger("victory");
        ctl->State("Idle", 1.f).State("Run", 0.55f).State("Victory", 1.2f);
        ctl->OnBool("Idle", "Run", "run", true).OnBool("Run", "Idle", "run", false);
        // Victory ends in Idle, and from there the "run" rule takes a runner whose flag is still
        // set back to Run.
        ctl->OnTrigger("", "Victory", "victory").OnClipEnd("Victory", "Idle");
        return ctl;
    }();
    return c;
}

// Makes one bone with a body and joins it to the body of the bone above. The hips pass null for
// that body and get no joint, so they are the free top of the ragdoll chain.
GameObject* Bone(GameObject& parent, std::string name, Vec3 localPos, float mass, RigidBody* above) {
    GameObject* bone = Child(parent, std::move(name), localPos);
    bone->tag = "Player";
    bone->AddComponent<RigidBody>([&](RigidBody& rb) {
        rb.mass = mass;
        rb.drag = 0.1f;
        rb.angularDrag = 0.5f;
    });
    // Kinematic from the start, so the pose moves the bones and physics doesn't pull them about
    // while the runner is on its feet.
    bone->GetComponent<RigidBody>()->SetKinematic(true);
    if (above) bone->AddComponent<CharacterJoint>([&](CharacterJoint& j) { j.connectedBody = Ref<RigidBody>(above); });
    return bone;
}

struct Figure {
    GameObject* model = nullptr;
    RagdollScript* ragdoll = nullptr;
    Transform* head = nullptr;
    TwoBoneIK* legs[2] = {nullptr, nullptr};
    Animator* animator = nullptr;
};

// Builds the boned figure under the character and returns the parts BuildRunner has to wire up:
// the ragdoll, the head and the two leg solvers. Bodies are made from the hips outward because a
// joint needs the body above it to exist already.
Figure BuildFigure(GameObject& character, MaterialRef cloth, const std::string& rankId) {
    const Palette& p = Palette::Get();
    Figure f;
    f.model = Child(character, "Model");
    GameObject& m = *f.model;
    GameObject* hips = Bone(m, "Hips", kBones[0].position, 2.f, nullptr);
    AddBox(*hips, {0.36f, 0.2f, 0.24f});
    Shape(*hips, "Pelvis", Mesh::Cube(), cloth, {0, 0, 0}, {0.38f, 0.22f, 0.26f});
    GameObject* chest = Bone(*hips, "Chest", kBones[1].position, 2.f, hips->GetComponent<RigidBody>());
    AddBox(*chest, {0.42f, 0.5f, 0.26f}, {0, 0.05f, 0});
    Shape(*chest, "Torso", Mesh::Cube(), cloth, {0, 0.05f, 0}, {0.44f, 0.52f, 0.28f});
    GameObject* head = Bone(*chest, "Head", kBones[2].position, 1.f, chest->GetComponent<RigidBody>());
    head->AddComponent<SphereCollider>([](SphereCollider& c) { c.radius = 0.2f; });
    Shape(*head, "Face", Mesh::Sphere(), p.skin, {0, 0, 0}, {0.4f, 0.4f, 0.4f});
    Shape(*head, "Hair", Mesh::Sphere(), p.hair, {0, 0.09f, -0.03f}, {0.42f, 0.26f, 0.4f});
    Shape(*head, "EyeL", Mesh::Sphere(), p.bomb, {-0.08f, 0.03f, 0.18f}, {0.07f, 0.07f, 0.04f});
    Shape(*head, "EyeR", Mesh::Sphere(), p.bomb, {0.08f, 0.03f, 0.18f}, {0.07f, 0.07f, 0.04f});
    f.head = head->transform();

    // What floats over the head, lifted as one over a hat and turned to the camera as one: the
    // leader's crown and the name over it stand one above the other on the screen, so neither
    // hides the other however the camera looks down.
    GameObject* overhead = Child(*head, "Overhead", {0, 0.36f, 0});
    overhead->AddComponent<LookAtCam>();
    GameObject* crown = Shape(*overhead, "Crown", Mesh::Cylinder(), p.gold, {0, 0, 0}, {0.3f, 0.08f, 0.3f});
    // Leant back a little, so its top shows as a crown's does.
    crown->transform()->SetLocalEulerAngles({-25, 0, 0});
    Shape(*crown, "Point", Mesh::Cube(), p.gold, {0, 1.6f, 0}, {0.4f, 1.8f, 0.4f});
    // Uses the ranking id, not the runner name, so this crown goes by the same id as the one
    // beside the runner's ranking row.
    head->AddComponent<CrownCntrl>([&](CrownCntrl& c) {
        c.Crown = Ref<GameObject>(crown);
        c.PlName = rankId;
    });

    for (int side = 0; side < 2; ++side) {
        const char* sfx = side == 0 ? "L" : "R";
        GameObject* arm = Bone(*chest, std::string("Arm") + sfx, kBones[3 + side].position, 0.6f, chest->GetComponent<RigidBody>());
        arm->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
            c.radius = 0.07f;
            c.height = 0.5f;
            c.center = {0, -0.22f, 0};
        });
        Shape(*arm, "Sleeve", Mesh::Capsule(), p.skin, {0, -0.22f, 0}, {0.14f, 0.25f, 0.14f});
        GameObject* thigh = Bone(*hips, std::string("Thigh") + sfx, kBones[5 + side].position, 1.f, hips->GetComponent<RigidBody>());
        thigh->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
            c.radius = 0.08f;
            c.height = 0.4f;
            c.center = {0, -0.2f, 0};
        });
        Shape(*thigh, "Trouser", Mesh::Capsule(), p.bomb, {0, -0.2f, 0}, {0.17f, 0.22f, 0.17f});
        // The shin and foot have no bodies of their own: they hang from the thigh when it falls.
        GameObject* shin = Child(*thigh, std::string("Shin") + sfx, kBones[7 + side].position);
        Shape(*shin, "Leg", Mesh::Capsule(), p.skin, {0, -0.2f, 0}, {0.14f, 0.21f, 0.14f});
        GameObject* foot = Child(*shin, std::string("Foot") + sfx, kBones[9 + side].position);
        Shape(*foot, "Shoe", Mesh::Cube(), p.bomb, {0, 0.03f, 0.05f}, {0.14f, 0.08f, 0.24f});
        // Target and hint hang from the model and not from the leg. Under the leg they would move
        // with the bones being solved, and the solver would chase its own result.
        GameObject* target = Child(m, std::string("FootTarget") + sfx, {side == 0 ? -0.12f : 0.12f, 0.07f, 0});
        // Set 1.2 in front of the figure at about the knee's height (0.86 - 0.4 = 0.46), so the
        // knee bends forward.
        GameObject* hint = Child(m, std::string("KneeHint") + sfx, {side == 0 ? -0.12f : 0.12f, 0.5f, 1.2f});
        f.legs[side] = m.AddComponent<TwoBoneIK>([&](TwoBoneIK& k) {
            k.upper = thigh->transform();
            k.lower = shin->transform();
            k.tip = foot->transform();
            k.target = target->transform();
            k.hint = hint->transform();
        });
    }

    f.animator = m.AddComponent<Animator>([](Animator& a) {
        a.controller = RunnerController();
        a.poseHook = PoseRunner;
    });
    // Gets the hips, the top of the jointed bodies, and the animator, so it can be made only after
    // both.
    f.ragdoll = m.AddComponent<RagdollScript>([&](RagdollScript& r) {
        r.parentRagdoll = Ref<Transform>(hips->transform());
        r.anim = Ref<Animator>(f.animator);
        r.force = 14;
        r.upForce = 0.6f;
    });
    m.AddComponent<AnimHelper>([&](AnimHelper& h) { h.anim = Ref<Animator>(f.animator); });
    return f;
}

void BuildTube(GameObject& tube) {
    tube.AddComponent<RigidBody>([](RigidBody& rb) { rb.SetUseGravity(false); });
    // A tube has no physics motion of its own: in the stack it goes where its parent goes, and
    // once knocked out LooseTube moves it by hand.
    tube.GetComponent<RigidBody>()->SetKinematic(true);
    // Solid for the character to stand on; the trigger, a little smaller so it never touches the
    // floor or the next tube, is what obstacles knock.
    AddBox(tube, {0.9f, kTubeHeight, 0.9f});
    GameObject* trig = Child(tube, "Trigger");
    trig->tag = "Player";
    // At 0.4 high in a tube of 0.5 it stops 0.05 short at top and bottom. Across it is 1.0 against
    // the solid box's 0.9, so it stands out 0.05 on each side and meets an obstacle before the
    // solid box does.
    AddBox(*trig, {1.f, 0.4f, 1.f}, {0, 0, 0}, true);
    Shape(tube, "Ring", Mesh::Cylinder(), TubeMaterial(), {0, 0, 0}, {1.f, kTubeHeight * 0.5f - 0.02f, 1.f});
    Shape(tube, "Rim", Mesh::Cylinder(), TubeRimMaterial(), {0, kTubeHeight * 0.5f - 0.03f, 0}, {0.8f, 0.03f, 0.8f});
    FeedbackPlayer* lose = throwrace::AddSoundFeedback(tube, throwrace::sounds::TubeLose);
    tube.AddComponent<RemoveParentOnColl>([&](RemoveParentOnColl& r) {
        r.RootTrans = Ref<Transform>(tube.transform());
        r.RemoveFeedback = Ref<FeedbackPlayer>(lose);
    });
    tube.AddComponent<LooseTube>();
}

// The stack's list of tubes takes its room now, for a full stack and one tube coming loose: empty
// places are put in and taken out again, so a tube picked up in play makes nothing.
void MakeRoomForTubes(GameObject& stack, int tubes) {
    World& world = stack.world();
    // With only the base in the list and 6 tubes asked for, this gives 1 + 6 + 2 = 9 children, so
    // 8 empty places are made and then removed.
    const int room = stack.transform()->ChildCount() + tubes + 2;
    while (stack.transform()->ChildCount() < room) world.CreateObject("TubeRoom", stack.transform());
    // Goes backwards because taking a child out moves the later ones down by one; going forwards
    // would skip every second place. The name check spares the base.
    for (int i = stack.transform()->ChildCount() - 1; i >= 0; --i) {
        GameObject* place = stack.transform()->GetChild(i)->gameObject();
        if (place->name != "TubeRoom") continue;
        // Detached before it is destroyed, so the stack's child count is right at once, whenever
        // the world gets round to destroying the place.
        place->transform()->SetParent(nullptr, false);
        world.Destroy(place);
    }
}

// Puts together one runner, player or rival. The order matters: the figure must exist before the
// hat, the collision check and the name label can refer to its parts, and the tube list before the
// components that manage it.
void BuildRunner(GameObject& root, const RunnerLook& look) {
    const Palette& p = Palette::Get();
    // The runner name is what the runner events carry: the pool's copy keeps its template's name.
    root.name = look.name;
    GameObject* tubes = Child(root, "Tubes");
    GameObject* base = Child(*tubes, "Base");
    Shape(*base, "Shadow", Mesh::Cylinder(), p.rock, {0, 0.01f, 0}, {0.9f, 0.005f, 0.9f});

    GameObject* character = Child(root, "Character", {0, 0.25f, 0});
    character->tag = "Player";
    auto* body = character->AddComponent<RigidBody>([](RigidBody& rb) {
        rb.mass = 1;
        // Leaves the character's body only its up and down movement, so it can drop onto the stack
        // but not tip over or drift off it.
        rb.SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX |
                          RigidbodyConstraints::FreezePositionZ);
    });
    body->SetKinematic(true);
    AddBox(*character, {0.5f, 0.12f, 0.5f}, {0, 0.06f, 0});
    GameObject* hit = Child(*character, "HitBox");
    hit->tag = "Player";
    // Spans 0.25 to 1.45 above the character's origin, while the solid foot plate ends at 0.12.
    // Something that rises only slightly over the top tube passes under it.
    AddBox(*hit, {0.5f, 1.2f, 0.45f}, {0, 0.85f, 0}, true);
    Figure f = BuildFigure(*character, look.isAI ? Cloth(look.cloth) : PlayerCloth(Cloth(look.cloth)), look.rankId);
    // Hands over the overhead group so the crown can be raised clear of the hat. The name label is
    // added to that group further down and so sits at the raised height too.
    if (!look.isAI) PutOnHat(*f.head->gameObject(), {0, 0.18f, 0}, 0.42f, f.head->Find("Overhead"));
    character->AddComponent<PlayerCheckCol>([&](PlayerCheckCol& c) {
        c.RagDoll = Ref<RagdollScript>(f.ragdoll);
        c.HeadRagDoll = Ref<Transform>(f.head);
        c.Iks = {Ref<TwoBoneIK>(f.legs[0]), Ref<TwoBoneIK>(f.legs[1])};
    });
    character->AddComponent<RunnerAnimDriver>();

    // Meets the boost pads, which lie just under the track: the tubes and the character ride above.
    GameObject* probe = Child(root, "Probe");
    probe->tag = "Player";
    probe->AddComponent<RigidBody>([](RigidBody& rb) { rb.SetUseGravity(false); });
    probe->GetComponent<RigidBody>()->SetKinematic(true);
    // Covers y from -0.3 to -0.1, wholly below the root's own level, where the stacked tubes and
    // the character don't reach.
    AddBox(*probe, {0.5f, 0.2f, 0.5f}, {0, -0.2f, 0}, true);

    // The name over the head.
    GameObject* label = Child(*f.head->Find("Overhead")->gameObject(), "Name", {0, 0.39f, 0});
    auto* name = label->AddComponent<TextLabel>([&](TextLabel& t) {
        t.worldSpace = true;
        // A rival's label starts blank and is handed to PlayerUIMgr below; the ranking's
        // NameMirror copies whatever text it holds.
        t.text = look.isAI ? "" : PlayerNameFitting("YOU", 300, 30);
        t.fontSize = 30;
        t.bold = true;
        // Taken from Cloth directly and not from PlayerCloth, so the name keeps the runner's
        // colour even if the figure wears something else.
        t.color = Cloth(look.cloth)->color;
        t.outlineColor = Color(0, 0, 0, 0.7f);
        t.outlineWidth = 2;
    });
    // No bigger near the camera than over the player's own runner; on a desktop's wide window as
    // large as on a phone, grown upward so the crown under it stays clear.
    label->AddComponent<WorldLabelSize>([](WorldLabelSize& s) { s.nearest = 12; });
    label->AddComponent<screens::WideWindowWorldLabel>([](screens::WideWindowWorldLabel& w) { w.keepFoot = true; });
    if (look.isAI) root.AddComponent<PlayerUIMgr>([&](PlayerUIMgr& u) { u.NamePlayerTMP = Ref<TextLabel>(name); });

    FeedbackPlayer* boost = throwrace::AddSoundFeedback(root, throwrace::sounds::Boost);
    root.AddComponent<PlayerMove>([&](PlayerMove& m) {
        m.isAI = look.isAI;
        m.Speed = 6;
        m.TargetPos = {0, 0, 100};
        m.BoostAmount = 3;
        m.BoostDuration = 1.5f;
        m.BoostSlowdown = 0.6f;
        m.BoostFeedback = Ref<FeedbackPlayer>(boost);
        // Set for rivals only; the player keeps the field's default.
        if (look.isAI) m.progressID = look.rankId;
    });
    FeedbackPlayer* add = throwrace::AddSoundFeedback(root, throwrace::sounds::TubeAdd);
    root.AddComponent<PlayerAddNewTube>([&](PlayerAddNewTube& a) {
        // Despite the field's name this is the character's body, not a tube's.
        a.mainTubeTrans = Ref<RigidBody>(body);
        a.tubeTemplate = TubePrefab();
        a.parentTubes = Ref<Transform>(tubes->transform());
        a.isAI = look.isAI;
        // The same limits, 6 and 10, are passed to MakeRoomForTubes below. Raise one without the
        // other and the list may have to grow during play.
        a.maxTube = look.isAI ? 6 : 10;
        a.delayAdd = look.isAI ? 0.4f : 0.3f;
        a.AddNewFeedback = Ref<FeedbackPlayer>(add);
    });
    root.AddComponent<StackSettle>([&](StackSettle& s) { s.parentTubes = Ref<Transform>(tubes->transform()); });
    MakeRoomForTubes(*tubes, look.isAI ? 6 : 10);
    root.AddComponent<PlayerCheckGO>([&](PlayerCheckGO& g) {
        // Two different names: for the player the ranking id is "Player1" and the runner name
        // "Player".
        g.PlName = look.rankId;
        g.RunnerName = look.name;
    });
    if (look.isAI) root.AddComponent<LeaveWhenOut>([&](LeaveWhenOut& l) { l.rankId = look.rankId; });
}

}  // namespace

const PrefabRef& TubePrefab() {
    static const PrefabRef tube = MakePrefab(kTubeName, BuildTube, "Tube");
    return tube;
}

PrefabRef RunnerPrefab(const RunnerLook& look) {
    // The look is captured by value, so the builder doesn't depend on the caller's object staying
    // alive.
    return MakePrefab(look.name, [look](GameObject& root) { BuildRunner(root, look); }, "Player");
}

// ---------------------------------------------------------------- loose tubes

void LooseTube::SetColliders(bool on) {
    // Reaches the solid box on the tube and the trigger on its child, so a loose tube neither
    // blocks a runner nor gets knocked again.
    gameObject()->ForEachComponentInChildren<Collider>([on](Collider* c) { c->SetEnabled(on); }, true);
}

void LooseTube::OnEnable() {
    // A tube goes back to the pool with its colliders off, so they are switched on again when it
    // is next used.
    if (loose_) SetColliders(true);
    loose_ = false;
    age_ = 0;
}

void LooseTube::Update() {
    Transform* t = transform();
    // The parent decides the state: nothing has to tell the tube it was knocked out. A tube that
    // spent a frame without a parent before joining a stack gets its colliders back here.
    if (t->Parent()) {
        if (loose_) {
            SetColliders(true);
            loose_ = false;
        }
        return;
    }
    const float dt = Time::DeltaTime();
    if (!loose_) {
        loose_ = true;
        age_ = 0;
        SetColliders(false);
        // Set once, on the first frame loose: a random sideways push, a small hop and a drift
        // backwards.
        velocity_ = {world().random().Range(-1.5f, 1.5f), 1.5f, -1.f};
    }
    age_ += dt;
    // Gravity by hand, as the body is kinematic. From 1.5 upwards the hop peaks after about 0.11
    // seconds, some 0.08 higher.
    velocity_.y -= 14.f * dt;
    Vec3 p = t->Position() + velocity_ * dt;
    // The centre stays at least half a tube above zero. Gravity presses the tube down again on the
    // next frame, so the halving repeats and the sideways slide dies out within a few frames.
    if (p.y < kTubeHeight * 0.5f) {
        p.y = kTubeHeight * 0.5f;
        velocity_ = {velocity_.x * 0.5f, 0, velocity_.z * 0.5f};
    }
    t->SetPosition(p);
    // Worked out from the age and not added up, so it stops at exactly 90 degrees, after 0.45
    // seconds.
    t->SetRotation(math::Euler(0, 0, std::fmin(age_ * 200.f, 90.f)));
    if (age_ >= lifetime) {
        if (ObjectPooler* pool = ObjectPooler::SharedInstance.Get()) pool->ReturnToPool(gameObject());
        else gameObject()->SetActive(false);
    }
}

// ---------------------------------------------------------------- stack settling

void StackSettle::OnEvent(const GameEvent& e) {
    // The event's value is a runner name, which is also the root's name, so other runners' losses
    // are ignored. Each new loss restarts the wait; preparing a section sets the time past
    // settleDelay, so nothing is held back.
    if (e.Is(events::LostTube) && e.HasValue(transform()->Root()->gameObject()->name)) sinceLost_ = 0;
    else if (e.Is(events::SectionPrepare)) sinceLost_ = 10;
}

void StackSettle::Update() {
    sinceLost_ += Time::DeltaTime();
    if (!parentTubes || sinceLost_ < settleDelay) return;
    const int n = parentTubes->ChildCount();
    // Child 0 is the top tube, the last child the base.
    for (int i = 0; i < n - 1; ++i) {
        Transform* tube = parentTubes->GetChild(i);
        // Rest height of a tube's centre, counted up from the base. With three tubes and the base
        // n is 4, so children 0, 1 and 2 rest at 1.25, 0.75 and 0.25.
        const float rest = kTubeHeight * 0.5f + kTubeHeight * static_cast<float>(n - 2 - i);
        Vec3 lp = tube->LocalPosition();
        // Tubes are only ever lowered. One at or below its rest height is left alone, with a small
        // margin for rounding.
        if (lp.y <= rest + 1e-4f) continue;
        // The larger of the two values keeps a tube from dropping past its place on a long frame.
        // At speed 7 a gap of one tube closes in about 0.07 seconds.
        lp.y = std::fmax(rest, lp.y - fallSpeed * Time::DeltaTime());
        tube->SetLocalPosition(lp);
    }
}

// ---------------------------------------------------------------- animation and leaving

void RunnerAnimDriver::Update() {
    auto* anim = GetComponentInChildren<Animator>();
    auto* move = transform()->Root()->gameObject()->GetComponent<PlayerMove>();
    // The animator is below this object and PlayerMove on the root. A disabled animator is left
    // alone.
    if (anim && move && anim->enabled()) anim->SetBool("run", !move->Stop);
}

void LeaveWhenOut::OnEvent(const GameEvent& e) {
    // The wait runs in a routine, so the event's delivery isn't held up.
    if (e.Is(events::ELEMINATE) && e.HasValue(rankId)) StartRoutine(Leave());
}

Routine LeaveWhenOut::Leave() {
    co_await Wait(delay);
    // This component is on the root, so the whole runner goes, its stack and character included.
    gameObject()->SetActive(false);
}

}  // namespace isle::tuberun
