/*
 * Builds the weapon prefabs from one shared recipe: a kinematic body with a box, a trigger child
 * for hits, a trail, and a model that each kind draws for itself. WeaponTemplates supplies the
 * name, trail colour and shapes, and Weapon wires the parts to a WeaponScript. That script's state
 * then drives the spin of the model. The list is made on the first call and shared by later
 * callers, such as the scene's weapon manager and its object pool.
 */
#include "content/throwrace/Weapons.h"

#include <functional>
#include <string>

#include "content/throwrace/Boss.h"
#include "content/throwrace/Feedback.h"
#include "content/throwrace/OpponentPace.h"
#include "content/throwrace/Palette.h"
#include "content/throwrace/Shapes.h"
#include "engine/MeshRenderer.h"
#include "engine/Time.h"
#include "engine/TrailRenderer.h"
#include "game/combat/WeaponScript.h"
#include "game/combat/WeaponTrigger.h"
#include "physics/Physics.h"

namespace isle::throwrace {

namespace {

// Spins the model while its weapon flies; the weapon's own rules leave spinning to the model.
class SpinWhileFlying : public Component {
public:
    Ref<WeaponScript> weapon;
    float degreesPerSecond = 720;

    void Update() override {
        // Both flags are read every frame, so the spin ends in the frame that sees stopIt set and
        // the model keeps the angle it had reached.
        if (weapon && weapon->activated && !weapon->stopIt) {
            Vec3 e = transform()->LocalEulerAngles();
            // Scaling by the frame time keeps the speed independent of frame rate: at 720 degrees
            // per second, a frame of 1/60 s adds 12 degrees. Only x changes; y and z are written
            // back as read.
            transform()->SetLocalEulerAngles({e.x + degreesPerSecond * Time::DeltaTime(), e.y, e.z});
        }
    }
};

using ModelBuilder = std::function<void(GameObject& model)>;

PrefabRef Weapon(std::string name, Color trailColor, bool opponents, ModelBuilder buildModel) {
    // Captured by value, so the builder keeps its own trail colour, flag and model function after
    // Weapon has returned.
    return MakePrefab(
        name,
        [=](GameObject& root) {
            root.AddComponent<RigidBody>([](RigidBody& rb) {
                rb.mass = 1;
                rb.drag = 0;
                rb.angularDrag = 0.05f;
            });
            root.GetComponent<RigidBody>()->SetKinematic(true);
            // The box is 0.9 tall and centred at 0.4, so it runs from -0.05 to 0.85 above the
            // root's origin. The trigger sphere below reaches from 0.13 to 0.97, a little past the
            // box's top.
            AddBox(root, {0.22f, 0.9f, 0.22f}, {0, 0.4f, 0});

            GameObject* model = Child(root, "Model");
            buildModel(*model);

            GameObject* hit = Child(root, "Hit", {0, 0.55f, 0});
            hit->AddComponent<SphereCollider>([](SphereCollider& c) {
                c.radius = 0.42f;
                c.isTrigger = true;
            });
            // A knock where the weapon meets a shield, a wall, the ground or a body.
            FeedbackPlayer* knock = AddSoundFeedback(*hit, sounds::Thunk);
            hit->AddComponent<WeaponTrigger>([&](WeaponTrigger& t) { t.HitShieldFeedBack = Ref<FeedbackPlayer>(knock); });

            GameObject* trail = Child(root, "Trail", {0, 0.6f, 0});
            trail->AddComponent<TrailRenderer>([&](TrailRenderer& t) {
                t.time = 0.25f;
                t.startWidth = 0.18f;
                t.endWidth = 0;
                t.startColor = trailColor;
                // The tail keeps the start colour's red, green and blue and drops only alpha to 0,
                // so it fades out without shifting towards another colour.
                t.endColor = Color(trailColor.r, trailColor.g, trailColor.b, 0);
            });
            trail->SetActive(false);

            // Added after the model and trail because it stores references to both; its pointer is
            // in turn needed by the spin component below.
            auto* ws = root.AddComponent<WeaponScript>([&](WeaponScript& w) {
                w.model = Ref<Transform>(model->transform());
                w.trail = Ref<GameObject>(trail);
                w.destroyMe = true;
                // Without this flag the weapon keeps WeaponScript's own velocity and angle values.
                if (opponents) {
                    w.minVelocity = opponentThrow::MinVelocity;
                    w.maxVelocity = opponentThrow::MaxVelocity;
                    w.firingAngle = opponentThrow::FiringAngle;
                }
            });
            // A boss level counts the player's throws that hit nothing.
            root.AddComponent<ThrowWatch>();
            // The spin sits on the model, not the root, so the box, the hit trigger and the trail
            // do not turn with it.
            model->AddComponent<SpinWhileFlying>([&](SpinWhileFlying& s) { s.weapon = Ref<WeaponScript>(ws); });
            if (opponents) root.AddComponent<OpponentWeapon>();
        },
        "Weapon");
}

}  // namespace

const std::vector<PrefabRef>& WeaponTemplates() {
    // The static is filled once, so every caller gets the same prefab references in the same
    // order. Position in the list matters: moving an entry changes which weapon an index picks.
    static const std::vector<PrefabRef> templates = [] {
        const Palette& p = Palette::Get();
        std::vector<PrefabRef> t;
        // The builders hold the palette by reference, so it has to outlive these templates.
        t.push_back(Weapon("Axe", Color(1, 1, 1, 0.8f), false, [&p](GameObject& m) {
            Shape(m, "Handle", Mesh::Cylinder(), p.handle, {0, 0.4f, 0}, {0.09f, 0.42f, 0.09f});
            Shape(m, "Blade", Mesh::Cube(), p.metal, {0.14f, 0.78f, 0}, {0.3f, 0.26f, 0.05f});
        }));
        t.push_back(Weapon("Hammer", Color(1, 0.4f, 0.3f, 0.8f), true, [&p](GameObject& m) {
            Shape(m, "Handle", Mesh::Cylinder(), p.handle, {0, 0.38f, 0}, {0.09f, 0.4f, 0.09f});
            Shape(m, "Head", Mesh::Cube(), p.rock, {0, 0.8f, 0}, {0.42f, 0.22f, 0.22f});
        }));
        t.push_back(Weapon("Spear", Color(1, 0.9f, 0.3f, 0.8f), true, [&p](GameObject& m) {
            Shape(m, "Shaft", Mesh::Cylinder(), p.wood, {0, 0.4f, 0}, {0.06f, 0.5f, 0.06f});
            Shape(m, "Tip", Mesh::Cube(), p.metal, {0, 0.95f, 0}, {0.12f, 0.2f, 0.04f});
        }));
        t.push_back(Weapon("Club", Color(0.3f, 1, 0.5f, 0.8f), true, [&p](GameObject& m) {
            Shape(m, "Grip", Mesh::Cylinder(), p.handle, {0, 0.3f, 0}, {0.08f, 0.3f, 0.08f});
            Shape(m, "Knob", Mesh::Sphere(), p.wood, {0, 0.75f, 0}, {0.3f, 0.4f, 0.3f});
        }));
        t.push_back(Weapon("Boomerang", Color(0.6f, 0.5f, 1, 0.8f), true, [&p](GameObject& m) {
            Shape(m, "WingA", Mesh::Cube(), p.gold, {0.15f, 0.5f, 0}, {0.5f, 0.1f, 0.05f});
            Shape(m, "WingB", Mesh::Cube(), p.gold, {0, 0.7f, 0}, {0.1f, 0.5f, 0.05f});
        }));
        return t;
    }();
    return templates;
}

}  // namespace isle::throwrace
