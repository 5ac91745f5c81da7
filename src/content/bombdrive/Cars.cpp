/*
 * Assembles the cars and the two kinds of bomb from plain shapes, physics bodies and game
 * components. A car is a root with two separate children: a sphere that does the rolling, and a
 * vehicle object that carries the model, the bomb holder, the sounds and the controls. BuildCar
 * makes them in order of need, since Vehicle takes the sphere and BombRelease takes the vehicle,
 * the holder and the bomb prefab. Both bombs come from one builder with a flag, and each prefab is
 * made once and shared by the pool and the cars. The caller gets plain pointers in a Car.
 */
#include "content/bombdrive/Cars.h"

#include "content/bombdrive/Look.h"
#include "content/bombdrive/Rules.h"
#include "content/throwrace/Feedback.h"
#include "content/throwrace/Shapes.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/TrailRenderer.h"
#include "engine/World.h"
#include "framework/FeedbackPlayerSteps.h"
#include "framework/Character.h"
#include "framework/SoundNames.h"
#include "framework/SoundRequests.h"
#include "game/enemies/ExlpodeMe.h"
#include "game/vehicles/BombRelease.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleCamera.h"
#include "game/vehicles/VehicleSurface.h"
#include "physics/Physics.h"

namespace isle::bombdrive {

using throwrace::AddBox;
using throwrace::Child;
using throwrace::Shape;

namespace {

// The pivot stays unturned, so it can be steered or spun about the car's own axes. Only the tyre
// inside is tipped 90 degrees about z, which lays the upright cylinder on its side with its axle
// along x.
void Wheel(GameObject& parent, const char* name, Vec3 at) {
    const Look& l = Look::Get();
    GameObject* pivot = Child(parent, name, at);
    GameObject* tyre = Shape(*pivot, "Tyre", Mesh::Cylinder(), l.tyre, {0, 0, 0}, {0.5f, 0.12f, 0.5f});
    tyre->transform()->SetLocalEulerAngles({0, 0, 90});
}

// Starts with emitting off, so a car standing at its start leaves no mark. The end colour is the
// start colour at zero alpha, so a mark thins and fades without changing hue.
TrailRenderer* Trail(GameObject& parent, const char* name, Vec3 at) {
    GameObject* go = Child(parent, name, at);
    return go->AddComponent<TrailRenderer>([](TrailRenderer& t) {
        t.emitting = false;
        t.time = 0.5f;
        t.startWidth = 0.22f;
        t.endWidth = 0.05f;
        t.startColor = Color(0.15f, 0.12f, 0.1f, 0.7f);
        t.endColor = Color(0.15f, 0.12f, 0.1f, 0);
        t.sharedMaterials.assign(1, Look::Get().smoke);
    });
}

// A burst of fire and a bang where a bomb goes off. No camera shake: bombs burst all over the
// arena, and a rival's should not shake the player's view.
FeedbackPlayer* AddBurstFeedback(GameObject& owner) {
    GameObject* go = Child(owner, "Fire");
    auto* fire = go->AddComponent<ParticleSystem>([](ParticleSystem& ps) {
        ps.loop = false;
        ps.playOnAwake = false;
        // With emission off and no play on awake, the system gives nothing by itself; the
        // particles come from the burst step below.
        ps.emissionEnabled = false;
        ps.rateOverTime = 0;
        ps.startLifetime = MinMax(0.35f, 0.7f);
        ps.startSpeed = MinMax(4.f, 8.f);
        ps.startSize = MinMax(0.25f, 0.4f);
        ps.startColor = Color::FromBytes(255, 120, 30);
        ps.startColor2 = Look::Get().spark->color;
        ps.gravityModifier = 0.6f;
        ps.shape = ParticleShape::Sphere;
        ps.shapeRadius = 0.2f;
        ps.endSizeMultiplier = 0.2f;
        ps.endAlphaMultiplier = 0;
        ps.maxParticles = 40;
        ps.sharedMaterials.assign(1, Look::Get().spark);
    });
    return owner.AddComponent<FeedbackPlayer>([&](FeedbackPlayer& fb) {
        fb.AddStep<throwrace::FeedbackParticleBurst>([&](throwrace::FeedbackParticleBurst& b) {
            b.Particles = Ref<ParticleSystem>(fire);
            // Has to stay within the maxParticles of 40 above, or the burst is cut short.
            b.Count = 36;
        });
        fb.AddStep<FeedbackSound>([](FeedbackSound& snd) { snd.Clip = throwrace::sounds::Boom; });
    });
}

// Builds both bombs. The mine flag picks the starting state of the body, the look, the tags that
// set it off and the last component; the collider, debris and fire are the same for both.
void BuildBomb(GameObject& root, bool mine) {
    const Look& l = Look::Get();
    root.AddComponent<RigidBody>([](RigidBody& rb) {
        rb.mass = car::BombMass;
        rb.drag = 0.1f;
    });
    // The carried bomb waits in the pool as a kinematic body, so it rides in the rack.
    if (!mine) root.GetComponent<RigidBody>()->SetKinematic(true);
    // A thrown or falling bomb is only 0.7 across. Continuous detection keeps it from passing
    // through something thin between two physics steps.
    root.GetComponent<RigidBody>()->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    // Half the ball's width of 0.7, so the collider fits the ball. A mine's spikes reach 0.45 from
    // the centre and so stick out 0.1 beyond it; they are only for show.
    root.AddComponent<SphereCollider>([](SphereCollider& c) { c.radius = 0.35f; });
    GameObject* model = Child(root, "Model");
    Shape(*model, "Ball", Mesh::Sphere(), mine ? l.mine : l.bomb, {0, 0, 0}, {0.7f, 0.7f, 0.7f});
    Shape(*model, "Fuse", Mesh::Cylinder(), l.fuse, {0, 0.4f, 0}, {0.1f, 0.1f, 0.1f});
    if (mine)
        for (int i = 0; i < 4; ++i) {
            GameObject* spike = Shape(*model, "Spike", Mesh::Cube(), l.fuse, {0, 0, 0}, {0.9f, 0.08f, 0.08f});
            // Each spike is a bar through the centre and shows at both ends, so four bars at 0,
            // 45, 90 and 135 degrees give eight points.
            spike->transform()->SetLocalEulerAngles({0, 45.f * static_cast<float>(i), 0});
        }
    GameObject* parts = Child(root, "Parts");
    for (int i = 0; i < 6; ++i) {
        // 1.047 radians is about 60 degrees, so the six parts stand evenly on a ring of radius
        // 0.2, the last at about 300 degrees.
        const float a = static_cast<float>(i) * 1.047f;
        GameObject* part = Shape(*parts, "Part", Mesh::Cube(), i % 2 ? l.bomb : l.fuse,
                                 {std::cos(a) * 0.2f, 0, std::sin(a) * 0.2f}, {0.22f, 0.22f, 0.22f});
        part->layer = layers::IgnoreRaycast;
        part->AddComponent<RigidBody>([](RigidBody& rb) { rb.mass = 0.2f; });
        // The parts sit inside the bomb's own collider. Kinematic and inactive, they neither fall
        // out of it nor push against it while the bomb is whole.
        part->GetComponent<RigidBody>()->SetKinematic(true);
        // The box is given in the part's own space, where the scale of 0.22 already applies, so a
        // size of 1 fits the cube exactly.
        AddBox(*part, {1, 1, 1});
        part->SetActive(false);
    }
    FeedbackPlayer* boom = AddBurstFeedback(root);
    root.AddComponent<ExlpodeMe>([&](ExlpodeMe& b) {
        // A carried bomb bursts where it lands; a mine when a car runs into it.
        b.tagsCollide = mine ? std::vector<std::string>{"Player", "Enemy"} : std::vector<std::string>{"Ground", "Wall"};
        b.model = Ref<GameObject>(model);
        b.exlodeOnCollision = true;
        b.affectOthers = false;
        // The bombs live in the pool and are used again, so being switched off must not destroy
        // them.
        b.destroyOnDisable = false;
        b.disableColliderOnExpl = true;
        b.parentParts = Ref<Transform>(parts->transform());
        // Longer than the fire's longest particle life of 0.7, so the flames have time to die out
        // first.
        b.ResetTime = 1.5f;
        b.partsMinForce = 3;
        b.partsMaxForce = 6;
        b.partsRadius = 2;
        b.HitDamageableFeedback = Ref<FeedbackPlayer>(boom);
    });
    if (mine) root.AddComponent<Knockback>();
    else root.AddComponent<BombFuse>();
}

}  // namespace

// Every car's BombRelease and the pool's list ask for the bomb here. The static local gives them
// all the same prefab, so a car's request and the pool's stock match.
PrefabRef DriveBombPrefab() {
    static const PrefabRef prefab = MakePrefab("Bomb", [](GameObject& r) { BuildBomb(r, false); }, "Bomb");
    return prefab;
}

// The mine spawner looks for the tag "Mine", so changing it here means changing it in the scene
// too.
PrefabRef MinePrefab() {
    static const PrefabRef prefab = MakePrefab("Mine", [](GameObject& r) { BuildBomb(r, true); }, "Mine");
    return prefab;
}

// The spec's start is a point on the ground, and the centre is raised by the sphere's radius: a
// start of (0, 0, -9) puts it at (0, 0.6, -9), just resting. The sphere and the vehicle are
// siblings under the root, so the rolling of the one doesn't tumble the other. Without withCamera,
// the rig, cam and camera pointers stay null.
Car BuildCar(World& world, const CarSpec& build) {
    const Look& l = Look::Get();
    Car c;
    c.root = world.CreateObject(build.name);
    c.root->tag = build.tag;
    const Vec3 centre = build.start + Vec3(0, car::SphereRadius, 0);

    // The sphere rolls; ground rays and the laser look through it.
    GameObject* sphereGo = world.CreateObject(build.name + "Sphere", c.root->transform());
    sphereGo->tag = build.tag;
    sphereGo->layer = layers::IgnoreRaycast;
    sphereGo->transform()->SetPosition(centre);
    c.sphere = sphereGo->AddComponent<RigidBody>([](RigidBody& rb) {
        rb.mass = car::SphereMass;
        rb.drag = 1.2f;
        rb.angularDrag = 2.f;
    });
    // Guards a fast car against slipping through a wall or fence between two physics steps.
    c.sphere->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    sphereGo->AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = car::SphereRadius; });
    sphereGo->AddComponent<KickProps>();

    GameObject* vehicleGo = world.CreateObject(build.name + "Vehicle", c.root->transform());
    vehicleGo->transform()->SetPosition(centre);

    // --- the model: a lean container holding the body, wheels, smoke and trails ---
    GameObject* model = Child(*vehicleGo, "Model", {0, -car::SphereRadius, 0});
    GameObject* container = Child(*model, "Container");
    GameObject* body = Child(*container, "body");
    Shape(*body, "Chassis", Mesh::Cube(), build.paint, {0, 0.45f, 0}, {1.3f, 0.45f, 2.1f});
    Shape(*body, "Cabin", Mesh::Cube(), l.cabin, {0, 0.85f, -0.15f}, {1.0f, 0.4f, 1.0f});
    Shape(*body, "Bumper", Mesh::Cube(), l.tyre, {0, 0.35f, 1.08f}, {1.32f, 0.18f, 0.12f});
    Shape(*body, "Rack", Mesh::Cylinder(), l.tyre, {0, 1.2f, -0.2f}, {0.12f, 0.18f, 0.12f});
    // No component here is handed the wheels, smoke or trails directly; Vehicle gets only the
    // model's transform. Whatever works them must go through this hierarchy, so keep the nesting
    // and the names.
    Wheel(*container, "wheelFrontLeft", {-0.7f, 0.25f, 0.65f});
    Wheel(*container, "wheelFrontRight", {0.7f, 0.25f, 0.65f});
    Wheel(*container, "wheelRearLeft", {-0.7f, 0.25f, -0.7f});
    Wheel(*container, "wheelRearRight", {0.7f, 0.25f, -0.7f});
    GameObject* smoke = Child(*container, "smoke", {0, 0.2f, -1.1f});
    // Turned about so that the cone blows out behind the car and not forward through it.
    smoke->transform()->SetLocalEulerAngles({0, 180, 0});
    smoke->AddComponent<ParticleSystem>([&](ParticleSystem& ps) {
        ps.loop = true;
        // The system loops silently until emission is switched on. At 24 a second and a life of at
        // most 0.7, about 17 puffs are alive at once, well under the limit of 40.
        ps.emissionEnabled = false;
        ps.rateOverTime = 24;
        ps.startLifetime = MinMax(0.4f, 0.7f);
        ps.startSpeed = MinMax(1.f, 2.f);
        ps.startSize = MinMax(0.35f, 0.55f);
        ps.startColor = Color(0.9f, 0.9f, 0.9f, 0.7f);
        ps.startColor2 = Color(0.75f, 0.72f, 0.68f, 0.6f);
        ps.shapeAngle = 20;
        ps.shapeRadius = 0.2f;
        ps.endSizeMultiplier = 2.2f;
        ps.endAlphaMultiplier = 0;
        ps.maxParticles = 40;
        ps.sharedMaterials.assign(1, l.smoke);
    });
    // Set at the rear wheels' x and z, and 0.02 above the ground so the marks don't flicker
    // against the floor.
    Trail(*container, "trailLeft", {-0.7f, 0.02f, -0.7f});
    Trail(*container, "trailRight", {0.7f, 0.02f, -0.7f});

    // Measured from the sphere's centre, so a resting car holds its bomb 1.7 above the ground.
    // With a radius of 0.35 the bomb's underside is at 1.35, clear of the sphere's top at 1.2 and
    // the cabin's at 1.05.
    GameObject* holder = Child(*vehicleGo, "BombHolder", {0, car::HolderHeight, -0.2f});
    // Parts of a car are told apart by their parent's tag (pickups, the bomb snatcher).
    holder->tag = build.tag;

    c.vehicle = vehicleGo->AddComponent<Vehicle>([&](Vehicle& v) {
        v.vehicleModel = Ref<Transform>(model->transform());
        v.sphere = Ref<RigidBody>(c.sphere);
        v.MobileTouchCtr = true;
        v.readsPointer = build.human;
        v.acceleration = 32;
        v.steering = 80;
        v.jumpForce = 38;
        v.gravity = 14;
        v.drift = -2.5f;  // firm grip, a little slide
        v.steerInAir = false;
        // The computer's cars get no keys here; the scene gives them a ComputerDriver instead.
        if (build.human) {
            v.accelerate = {Key::Up, Key::W};
            v.brake = {Key::Down, Key::S};
            v.steerLeft = {Key::Left, Key::A};
            v.steerRight = {Key::Right, Key::D};
            v.jump = {Key::Space, Key::None};
            v.bombKey = {Key::LeftShift, Key::B};
        }
    });
    vehicleGo->AddComponent<VehicleSurface>();
    // The engine's hum rises with the car's speed; the computer's cars hum under the player's.
    vehicleGo->AddComponent<LoopingSound>([&](LoopingSound& hum) {
        hum.Clip = sounds::Engine;
        hum.Volume = build.human ? 0.8f : 0.45f;
        hum.PitchFromSpeed = true;
        hum.PitchPerSpeed = 0.04f;
    });
    FeedbackPlayer* whoosh = throwrace::AddSoundFeedback(*vehicleGo, throwrace::sounds::Throw);
    c.release = vehicleGo->AddComponent<BombRelease>([&](BombRelease& b) {
        b.bombTemplate = DriveBombPrefab();
        b.bombHolder = Ref<Transform>(holder->transform());
        b.vehicle = Ref<Vehicle>(c.vehicle);
        b.FeedBackReleaseBomb = Ref<FeedbackPlayer>(whoosh);
    });
    vehicleGo->AddComponent<Character>([&](Character& ch) {
        ch.CharacterType = build.human ? CharacterTypes::Player : CharacterTypes::AI;
        // Rivals are told apart by their own names, while the cars of people at the screen share
        // one ID.
        ch.PlayerID = build.human ? "Player1" : build.name;
    });

    if (build.withCamera) {
        // The rig sits on the car and turns with it; the camera rides behind and above.
        c.rig = world.CreateObject(build.name + "CameraRig");
        // From 11 up and 11.5 back, a view tipped down 40 degrees drops about 9.65 by the time it
        // reaches the rig, so its centre passes about 1.35 above the rig's origin: the car sits
        // near the middle of the picture.
        GameObject* camGo = Child(*c.rig, build.name + "Camera", {0, 11.f, -11.5f});
        camGo->transform()->SetLocalEulerAngles({40, 0, 0});
        c.cam = camGo->AddComponent<Camera>([](Camera& cam) {
            cam.fieldOfView = 60;
            // Ample for the arena, whose field of 60 by 60 is about 85 from corner to corner.
            cam.farClipPlane = 300;
            cam.backgroundColor = colors::Sky;
        });
        c.camera = vehicleGo->AddComponent<VehicleCamera>([&](VehicleCamera& vc) {
            vc.rig = Ref<Transform>(c.rig->transform());
            vc.view = build.view;
            vc.followSpeed = 10;
            vc.rotationSpeed = 3.5f;
        });
        // The rig starts on the car: its offsets are the ones it has at creation (none).
        c.rig->transform()->SetPosition({0, 0, 0});
    }
    return c;
}

}  // namespace isle::bombdrive
