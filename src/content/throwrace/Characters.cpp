/*
 * Builds a thrower out of primitive shapes and animates it in code, with no authored clips.
 * BuildThrowerFigure creates the joint hierarchy and hangs an Animator on its root; that Animator
 * takes its states and transitions from ThrowerController and its joint angles from PoseThrower.
 * The three are tied by plain strings and numbers: state names, joint paths such as
 * Hips/Chest/ArmR, and clip lengths have to agree, or a pose quietly stops applying or jumps.
 */
#include "content/throwrace/Characters.h"

#include <cmath>
#include <memory>

#include "content/throwrace/Palette.h"
#include "content/throwrace/Shapes.h"
#include "engine/World.h"
#include "physics/Physics.h"

namespace isle::throwrace {

// Built once, on the first call, and then shared by each figure built here, so a change made to
// the returned controller would show on all of them.
const AnimatorControllerRef& ThrowerController() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Thrower";
        for (const char* t : {"throw", "lose", "fever", "victory", "charge", "idle", "run", "jump"}) c->Trigger(t);
        // A bool and not a trigger, because the recall lasts as long as the flag is held: Pulling
        // is entered on true and left on false.
        c->Bool("pulling");
        c->State("Idle", 1.6f)
            .State("Charge", 0.8f)
            .State("Throw", clips::ThrowLength, false, {{clips::ThrowRelease, "WeaponThrow"}})
            // Looping: a recall that starts again in the clip's last moment is caught on the next round.
            .State("Pulling", clips::PullLength, true, {{clips::PullCatch, "WeaponCatch"}})
            .State("Run", 0.5f)
            .State("Jump", 0.5f, false)
            .State("Victory", 0.8f)
            .State("Lose", 1.0f, false)
            .State("Fever", 0.4f, false);
        // These names are compared as text in PoseThrower; a state renamed only here would fall
        // back to the neutral stance.
        c->defaultState = "Idle";
        // A throw and a recall play to their events; every other pose may be cut short.
        for (const char* from : {"Idle", "Charge", "Run", "Fever"}) c->OnTrigger(from, "Throw", "throw");
        for (const char* from : {"Idle", "Fever"}) c->OnTrigger(from, "Charge", "charge");
        for (const char* from : {"Idle", "Charge", "Fever"}) c->OnBool(from, "Pulling", "pulling", true);
        c->OnBool("Pulling", "Idle", "pulling", false);
        // Throw and Fever play once and return by themselves. Jump and Lose also play once but
        // have no such exit, so they wait for a trigger.
        c->OnClipEnd("Throw", "Idle");
        c->OnClipEnd("Fever", "Idle");
        // Throw and Pulling are left out on purpose of this list: an idle trigger must not cut
        // them off before their weapon events fire.
        for (const char* from : {"Charge", "Run", "Jump", "Victory", "Lose", "Fever"}) c->OnTrigger(from, "Idle", "idle");
        c->OnTrigger("", "Run", "run");
        c->OnTrigger("", "Jump", "jump");
        c->OnTrigger("", "Victory", "victory");
        c->OnTrigger("", "Lose", "lose");
        c->OnTrigger("Idle", "Fever", "fever");
        c->OnTrigger("Charge", "Fever", "fever");
        return c;
    }();
    return controller;
}

namespace {

void Turn(Transform* t, Vec3 euler) {
    if (t) t->SetLocalEulerAngles(euler);
}

// Smooth start and stop: 0 gives 0, 0.25 gives about 0.16, 0.5 gives 0.5, 1 gives 1. Past 1 the
// curve falls again (1.5 gives 0), so callers clamp first.
float Ease(float t) { return t * t * (3 - 2 * t); }

}  // namespace

// Computes angles in degrees for the named state at the given time in seconds, then writes the
// joints together at the end.
void PoseThrower(Animator& a, std::string_view state, float time) {
    Transform* root = a.transform();
    Transform* hips = root->Find("Hips");
    Transform* chest = root->Find("Hips/Chest");
    Transform* armR = root->Find("Hips/Chest/ArmR");
    Transform* armL = root->Find("Hips/Chest/ArmL");
    Transform* legR = root->Find("Hips/LegR");
    Transform* legL = root->Find("Hips/LegL");
    // The legs are not checked here because Turn skips a null joint.
    if (!hips || !chest || !armR || !armL) return;
    const float pi = 3.14159265f;
    // Starting from neutral on each call means a joint that a state doesn't mention returns to
    // rest instead of keeping the previous state's angle.
    Vec3 hipsE{0, 0, 0}, chestE{0, 0, 0}, armRE{0, 0, 10}, armLE{0, 0, -10}, legRE{0, 0, 0}, legLE{0, 0, 0};
    float hipsY = 0.95f;
    if (state == "Idle") {
        // One full sine per 1.6 seconds, the length of the Idle state, so the loop closes without
        // a jump. Run and Victory match their lengths likewise.
        float b = std::sin(time / 1.6f * 2 * pi);
        chestE = {2 * b, 0, 0};
        armRE = {-10 + 4 * b, 0, 12};
        armLE = {0, 0, -12 - 3 * b};
    } else if (state == "Charge") {
        // Arm drawn back over the shoulder, ready to throw.
        float k = Ease(std::fmin(time / 0.25f, 1.f));
        chestE = {-8 * k, -20 * k, 0};
        armRE = {-160 * k, 0, 20 * k};
        armLE = {-40 * k, 0, -20};
    } else if (state == "Throw") {
        float k = Ease(std::fmin(time / clips::ThrowLength, 1.f));
        // At k = 0 these equal the end of Charge (chest -8 and -20, right arm -160), so a fully
        // drawn throw continues smoothly; the right arm ends at 70.
        chestE = {-8 + 28 * k, -20 + 40 * k, 0};
        armRE = {-160 + 230 * k, 0, 20};
        armLE = {-40 + 30 * k, 0, -20};
    } else if (state == "Pulling") {
        // Reaching out for the weapon coming back.
        float k = std::sin(std::fmin(time / clips::PullLength, 1.f) * pi);
        armRE = {-90 * k, 0, 15};
        armLE = {-70 * k, 0, -15};
        chestE = {10 * k, 0, 0};
    } else if (state == "Run") {
        // Each arm swings against the leg on its own side.
        float s = std::sin(time / 0.5f * 2 * pi);
        legRE = {40 * s, 0, 0};
        legLE = {-40 * s, 0, 0};
        armRE = {-40 * s, 0, 10};
        armLE = {40 * s, 0, -10};
        chestE = {12, 0, 0};
    } else if (state == "Jump") {
        float k = std::sin(std::fmin(time / 0.5f, 1.f) * pi);
        legRE = {-50 * k, 0, 0};
        legLE = {-30 * k, 0, 0};
        armRE = {-150 * k, 0, 30};
        armLE = {-150 * k, 0, -30};
    } else if (state == "Victory") {
        float s = std::sin(time / 0.8f * 2 * pi);
        armRE = {0, 0, 150 + 15 * s};
        armLE = {0, 0, -150 - 15 * s};
        // The absolute value gives two hops per cycle, the hips moving between 0.95 and 1.1.
        hipsY = 0.95f + 0.15f * std::fabs(s);
    } else if (state == "Lose") {
        float k = Ease(std::fmin(time / 0.6f, 1.f));
        hipsE = {-75 * k, 0, 0};
        hipsY = 0.95f - 0.6f * k;
        armRE = {-120 * k, 0, 30};
        armLE = {-120 * k, 0, -30};
    } else if (state == "Fever") {
        float k = std::sin(std::fmin(time / 0.4f, 1.f) * pi);
        armRE = {0, 0, 160 * k};
        armLE = {0, 0, -160 * k};
    }
    hips->SetLocalPosition({0, hipsY, 0});
    Turn(hips, hipsE);
    Turn(chest, chestE);
    Turn(armR, armRE);
    Turn(armL, armLE);
    Turn(legR, legRE);
    Turn(legL, legLE);
}

// The root sits at the feet, with the joints stacked above it: hips at 0.95, chest at 1.37,
// shoulders at 1.57. Joint names must stay as PoseThrower looks them up.
ThrowerParts BuildThrowerFigure(std::string name, std::string tag, Vec3 position, MaterialRef cloth) {
    const Palette& p = Palette::Get();
    ThrowerParts parts;
    GameObject* root = World::Require().CreateObject(std::move(name));
    root->tag = std::move(tag);
    root->transform()->SetPosition(position);
    parts.root = root;

    GameObject* hips = Child(*root, "Hips", {0, 0.95f, 0});
    Shape(*hips, "Pelvis", Mesh::Cube(), cloth, {0, 0, 0}, {0.46f, 0.28f, 0.3f});
    GameObject* chest = Child(*hips, "Chest", {0, 0.42f, 0});
    Shape(*chest, "Torso", Mesh::Cube(), cloth, {0, 0, 0}, {0.52f, 0.58f, 0.32f});
    GameObject* head = Child(*chest, "Head", {0, 0.5f, 0});
    Shape(*head, "Face", Mesh::Sphere(), p.skin, {0, 0, 0}, {0.44f, 0.44f, 0.44f});
    Shape(*head, "Hair", Mesh::Sphere(), p.hair, {0, 0.1f, -0.04f}, {0.46f, 0.3f, 0.44f});
    parts.head = head->transform();
    for (int side = 0; side < 2; ++side) {
        float s = side == 0 ? -1.f : 1.f;
        // The joint is the shoulder and the sleeve hangs below it, so turning the joint swings the
        // whole arm. The legs are built the same way from the hip.
        GameObject* arm = Child(*chest, side == 0 ? "ArmL" : "ArmR", {0.34f * s, 0.2f, 0});
        Shape(*arm, "Sleeve", Mesh::Capsule(), p.skin, {0, -0.28f, 0}, {0.16f, 0.3f, 0.16f});
        if (side == 1) {
            GameObject* hand = Child(*arm, "Hand", {0, -0.58f, 0});
            // The weapon's handle points down the arm, its head beyond the fist.
            hand->transform()->SetLocalEulerAngles({180, 0, 0});
            parts.hand = hand->transform();
        }
        GameObject* leg = Child(*hips, side == 0 ? "LegL" : "LegR", {0.13f * s, -0.12f, 0});
        Shape(*leg, "Trouser", Mesh::Capsule(), p.hair, {0, -0.4f, 0}, {0.2f, 0.42f, 0.2f});
    }
    // Ahead of the body, so a weapon launched from here clears its own thrower.
    GameObject* launch = Child(*root, "LaunchPoint", {0.3f, 1.9f, 0.75f});
    parts.launchPoint = launch->transform();

    // A body for the jump markers' triggers; it follows the figure.
    root->AddComponent<RigidBody>([](RigidBody& rb) { rb.mass = 60; });
    // Kinematic, so the physics neither pushes the figure nor drops it.
    root->GetComponent<RigidBody>()->SetKinematic(true);
    root->GetComponent<RigidBody>()->SetUseGravity(false);
    root->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
        c.radius = 0.35f;
        c.height = 1.9f;
        c.center = {0, 0.95f, 0};
    });
    root->AddComponent<Animator>([](Animator& a) {
        a.controller = ThrowerController();
        a.poseHook = PoseThrower;
    });
    return parts;
}

}  // namespace isle::throwrace
