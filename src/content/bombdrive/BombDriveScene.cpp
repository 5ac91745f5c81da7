// The scene, top to bottom: managers and the pool, the arena, the screens, the people's cars and
// the computer's, the spawners and the clock, then the rules that tie them together.

#include "content/bombdrive/BombDriveScene.h"

#include <string>

#include "content/PlayerLook.h"
#include "content/bombdrive/Arena.h"
#include "content/bombdrive/Cars.h"
#include "content/bombdrive/ComputerDriver.h"
#include "content/bombdrive/DriveScreens.h"
#include "content/bombdrive/Levels.h"
#include "content/bombdrive/Look.h"
#include "content/bombdrive/Rules.h"
#include "content/LevelFlow.h"
#include "content/throwrace/Feedback.h"
#include "content/throwrace/Shapes.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "framework/HoldButton.h"
#include "framework/InputManager.h"
#include "framework/Joystick.h"
#include "framework/LevelManager.h"
#include "framework/PoolableObject.h"
#include "game/core/MyGameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/enemies/DoActionOnEnter.h"
#include "game/enemies/LaserScript.h"
#include "game/enemies/MoveObstacle.h"
#include "game/vehicles/BombRelease.h"
#include "game/vehicles/VehicleCamera.h"
#include "game/enemies/RemoveOnContact.h"
#include "game/enemies/SpawnBonus.h"
#include "game/ui/GUIManager.h"
#include "game/ui/TimerWithProgress.h"
#include "game/vehicles/BombSpawnerMulti.h"
#include "game/vehicles/MobileControls.h"
#include "game/vehicles/Vehicle.h"
#include "physics/Physics.h"

namespace isle::bombdrive {

using throwrace::AddBox;
using throwrace::Child;
using throwrace::Shape;

namespace {

// The static local makes one prefab on the first call and hands back the same reference ever
// after, so the star named in the pool list and the one inside the crate are one and the same
// template.
PrefabRef StarPrefab() {
    static const PrefabRef prefab = MakePrefab(
        "Star",
        [](GameObject& root) {
            const Look& l = Look::Get();
            // A trigger lets a car roll through instead of bumping. Its radius of 0.9 reaches well
            // past the model, whose cubes go about 0.5 from their centre at the corners, so a near
            // miss still counts as a touch.
            root.AddComponent<SphereCollider>([](SphereCollider& c) {
                c.radius = 0.9f;
                c.isTrigger = true;
            });
            GameObject* model = Child(root, "Model", {0, 0.4f, 0});
            Shape(*model, "A", Mesh::Cube(), l.star, {0, 0, 0}, {0.7f, 0.7f, 0.18f});
            // The same flat cube again, turned 45 degrees about z: the two overlapping squares
            // show eight points.
            Shape(*model, "B", Mesh::Cube(), l.star, {0, 0, 0}, {0.7f, 0.7f, 0.18f})
                ->transform()
                ->SetLocalEulerAngles({0, 0, 45});
            model->AddComponent<Spin>([](Spin& s) { s.degreesPerSecond = 120; });
            // The point first, then the star goes.
            root.AddComponent<StarPoint>();
            root.AddComponent<RemoveOnContact>([](RemoveOnContact& r) { r.removeMe = RemoveMe::myself; });
        },
        "Bonus");
    return prefab;
}

// Falls as a crate and carries the star as its bonus. Asking for StarPrefab inside the build means
// the star template exists by the time a crate needs it, whichever of the two is requested first.
PrefabRef CratePrefab() {
    static const PrefabRef prefab = MakePrefab(
        "BonusCrate",
        [](GameObject& root) {
            const Look& l = Look::Get();
            root.AddComponent<RigidBody>([](RigidBody& rb) {
                rb.mass = 1;
                rb.drag = 0.6f;
            });
            AddBox(root, {0.9f, 0.9f, 0.9f});
            Shape(root, "Model", Mesh::Cube(), l.crate, {0, 0, 0}, {0.9f, 0.9f, 0.9f});
            // The band is 0.95 wide against the crate's 0.9, so it stands out 0.025 on each side.
            // At equal sizes the faces would lie in one plane and flicker.
            Shape(root, "Band", Mesh::Cube(), l.star, {0, 0, 0}, {0.95f, 0.2f, 0.95f});
            FeedbackPlayer* thud = throwrace::AddSoundFeedback(root, throwrace::sounds::Hit);
            root.AddComponent<SpawnBonus>([&](SpawnBonus& b) {
                b.bonusTemplate = StarPrefab();
                b.CollisionFeedback = Ref<FeedbackPlayer>(thud);
            });
            root.AddComponent<BreakOnGround>();
        },
        "Crate");
    return prefab;
}

}  // namespace

// The order matters: the arena and the screens come first because cars, drivers and spawners take
// pointers from them, and DriveLevelSetup is filled piece by piece as those are made.
// "ScoreColumn" under the player's zone and "Pad" under the target are found by name, so renaming
// either in the arena breaks the wiring here.
void BuildBombDriveScene(World& world) {
    // The fog takes the same colour that BuildCar gives the cameras' background, so far things
    // fade into the sky instead of standing out against it.
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(colors::Sky);
    RenderSettings::SetFogDensity(0.006f);

    // --- managers ---
    GameObject* managers = world.CreateObject("GameManager");
    // The level count comes from the size of the level table, so a new row there needs no change
    // here. The key is this mode's own, which keeps its progress apart from the race's.
    AddLevelFlowManagers(*managers, [](MyGameManager& m) {
        m.levelKey = MaxPassedLevel_PPK;
        m.levelCount = static_cast<int>(DriveLevels().size());
    });
    managers->AddComponent<LevelManager>();
    // Kept in a variable because its joystick can only be set once the screens are built, further
    // down.
    auto* input = managers->AddComponent<InputManager>();

    GameObject* poolRoot = world.CreateObject("Pool");
    // Five cars are built below, two for people and three for the computer. With one bomb racked
    // and two more in use for each, that makes 15 of the 16 bombs.
    poolRoot->AddComponent<ObjectPooler>([&](ObjectPooler& pool) {
        pool.parentPooledObj = Ref<Transform>(poolRoot->transform());
        // Enough bombs that steady play never grows the pool: each car has one in the rack and a
        // few in the air or bursting.
        pool.itemsToPool.push_back({DriveBombPrefab(), 16, true, true});
        pool.itemsToPool.push_back({MinePrefab(), 6, false, true});
        pool.itemsToPool.push_back({CratePrefab(), 3, false, true});
        pool.itemsToPool.push_back({StarPrefab(), 4, false, true});
    });

    Arena arena = BuildArena(world);

    // --- screens ---
    GameObject* guiGo = world.CreateObject("GUIManager");
    auto* gui = guiGo->AddComponent<GUIManager>();
    DriveScreens screens = BuildDriveScreens(*gui);
    input->joystick = Ref<Joystick>(screens.joystick);

    // --- the people's cars: the screen's player, and a second one for a split screen ---
    Car p1 = BuildCar(world, {"Player", "Player", PlayerCloth(Look::Get().playerCar), arena::PlayerStarts[0], true, true, View::Full});
    // Only the first car's camera gets this tag. The cam pointer is set because the spec asked for
    // a camera; BuildCar leaves it null otherwise.
    p1.cam->gameObject()->tag = "MainCamera";
    Car p2 = BuildCar(world, {"Player2", "Player", Look::Get().playerCar2, arena::PlayerStarts[1], true, true, View::HalfBottom});
    // BuildCar gives every human car the pointer and two sets of keys. Here the second car loses
    // the pointer, the arrows and B, and keeps the letters, Space and left Shift.
    p2.vehicle->readsPointer = false;
    p2.vehicle->accelerate = {Key::W, Key::None};
    p2.vehicle->brake = {Key::S, Key::None};
    p2.vehicle->steerLeft = {Key::A, Key::None};
    p2.vehicle->steerRight = {Key::D, Key::None};
    p2.vehicle->jump = {Key::Space, Key::None};
    p2.vehicle->bombKey = {Key::LeftShift, Key::None};
    // Each person's JUMP jumps that person's car.
    auto jumpFrom = [](Car& car, HoldButton* button) {
        auto* controls = car.vehicle->gameObject()->AddComponent<MobileControls>(
            [&](MobileControls& m) { m.vehicle = Ref<Vehicle>(car.vehicle); });
        // The listener keeps a Ref and tests it on each press, so a button that outlives its car
        // does nothing.
        button->onPress.AddListener([ref = Ref<MobileControls>(controls)] {
            if (ref) ref->PressJump();
        });
        return Ref<RectTransform>(button->GetComponent<RectTransform>());
    };
    const Ref<RectTransform> jump1 = jumpFrom(p1, screens.jumpButtons[0]);
    const Ref<RectTransform> jump2 = jumpFrom(p2, screens.jumpButtons[1]);

    // --- the computer's cars ---
    static const char* kNames[] = {"Rival1", "Rival2", "Rival3"};
    // One column serves all three computer drivers: each gets a list of zones with this single
    // entry, so they all aim at the people's zone.
    Transform* playerColumn = arena.playerZone->transform()->Find("ScoreColumn");
    GameObject* setupGo = world.CreateObject("LevelSetup");
    auto* setup = setupGo->AddComponent<DriveLevelSetup>();
    // The index ties a rival's name, paint, start and zone together: 0 is Rival1, starting at (0,
    // 0, 9) with enemyZones[0]. A fourth rival would need a fourth entry in each of these arrays.
    for (int i = 0; i < 3; ++i) {
        Car c = BuildCar(world, {kNames[i], "Enemy", Look::Get().opponentCar[i], arena::OpponentStarts[i], false, false, View::Full});
        auto* driver = c.vehicle->gameObject()->AddComponent<ComputerDriver>([&](ComputerDriver& d) {
            d.vehicle = Ref<Vehicle>(c.vehicle);
            d.release = Ref<BombRelease>(c.release);
            d.zones = {Ref<Transform>(playerColumn)};
            d.zoneHalf = arena::ZoneHalf;
        });
        setup->opponents.push_back({Ref<GameObject>(c.root), Ref<GameObject>(arena.enemyZones[i]), Ref<ComputerDriver>(driver)});
    }
    // Each person's own stick drives that person's car when the screen is split.
    auto stickDriver = [](Car& car, Joystick* stick) {
        auto* d = car.vehicle->gameObject()->AddComponent<StickDriver>([&](StickDriver& sd) {
            sd.vehicle = Ref<Vehicle>(car.vehicle);
            sd.stick = Ref<Joystick>(stick);
        });
        // Starts switched off, as it is meant for the split screen. The first person's stick
        // already feeds the InputManager, set above.
        d->SetEnabled(false);
        return Ref<StickDriver>(d);
    };
    // Entry 0 is the first person and entry 1 the second, matching the order of the names and jump
    // buttons. The values are matched by position, so they must follow the order of the struct's
    // fields.
    setup->locals = {{Ref<GameObject>(p1.root), Ref<Vehicle>(p1.vehicle), Ref<VehicleCamera>(p1.camera),
                      Ref<Joystick>(screens.joystick), stickDriver(p1, screens.joystick), Ref<TextLabel>(screens.names[0]), jump1},
                     {Ref<GameObject>(p2.root), Ref<Vehicle>(p2.vehicle), Ref<VehicleCamera>(p2.camera),
                      Ref<Joystick>(screens.joystick2), stickDriver(p2, screens.joystick2), Ref<TextLabel>(screens.names[1]), jump2}};
    for (MoveObstacle* m : arena.movers) setup->movers.emplace_back(m);
    setup->snatcher = Ref<GameObject>(arena.snatcher);
    BindPlayersSwitch(screens, *setup);

    // --- what falls: mines from the level the table says, bonus crates from the first ---
    GameObject* spawners = world.CreateObject("Spawners");
    auto* mines = spawners->AddComponent<BombSpawnerMulti>([&](BombSpawnerMulti& s) {
        // Hand over the whole list, spare included. The spawner never draws the last point, so
        // leaving the spare out would silence a real one.
        for (Transform* t : arena.minePoints) s.SpawnPoints.emplace_back(t);
        s.SearchMode = SearchPoolTag::Tag;
        // Must equal the tag given to MinePrefab, or the pool finds nothing to drop.
        s.SpawnObjTag = "Mine";
        s.UseFixedSettings = true;
    });
    auto* drops = spawners->AddComponent<TimeSpawnerMulti>([&](TimeSpawnerMulti& s) {
        for (Transform* t : arena.dropPoints) s.SpawnPoints.emplace_back(t);
        s.SearchMode = SearchPoolTag::Name;
        // With the search set to Name, this field holds the prefab's name, "BonusCrate", and not
        // its tag, "Crate".
        s.SpawnObjTag = "BonusCrate";
        s.PreSpawnOnInit = false;
        s.UseFixedSettings = true;
    });
    setup->mines = Ref<BombSpawnerMulti>(mines);
    // The timed spawner is passed on as its base type, so the setup and the bullseye handle both
    // kinds of spawner alike.
    setup->drops = Ref<BombSpawnerMulti>(drops);
    // Rolling over the bullseye calls a crate down at once.
    arena.target->transform()->Find("Pad")->gameObject()->GetComponent<DoActionOnEnter>()->newEvent.AddListener(
        [ref = Ref<BombSpawnerMulti>(drops)] {
            if (ref) ref->Spawn();
        });
    arena.laser->AddComponent<LaserScript>([&](LaserScript& l) {
        l.reticle = Ref<Image>(screens.reticle);
        // Clears bit 10, the layer of the unseen walls that stop only cars, so that the laser's
        // ray isn't cut short by something the player can't see.
        l.layerMask = Physics::DefaultRaycastLayers & ~(1 << layers::CarFence);
    });

    // --- the clock and the referee that reads the scores when it runs out ---
    GameObject* clock = world.CreateObject("LevelClock");
    auto* timer = clock->AddComponent<TimerWithProgress>([&](TimerWithProgress& t) {
        t.StartTime = 60;
        t.OptionTimer = TimerOption::FROM;
        t.ProgressImg = Ref<Image>(screens.clockFill);
        t.TimeTxtUI = Ref<TextLabel>(screens.clockText);
    });
    // The setup gets the timer as well as the spawners and cars, so one object holds all that
    // changes from level to level.
    setup->timer = Ref<TimerWithProgress>(timer);
    clock->AddComponent<DriveReferee>();
}

}  // namespace isle::bombdrive
