// The scene, top to bottom: the managers and the pool, the level builder with its table and
// environments, the cameras, the throwers with the cursor and the arc, then the screens.

#include "content/throwrace/ThrowRaceScene.h"

#include <string>

#include "content/PlayerLook.h"
#include "content/LevelFlow.h"
#include "content/throwrace/Boss.h"
#include "content/throwrace/Characters.h"
#include "content/throwrace/Feedback.h"
#include "content/throwrace/Islands.h"
#include "content/throwrace/Levels.h"
#include "content/throwrace/OpponentPace.h"
#include "content/throwrace/PlayerMark.h"
#include "content/throwrace/Palette.h"
#include "content/throwrace/Screens.h"
#include "content/throwrace/Shapes.h"
#include "content/throwrace/Weapons.h"
#include "engine/Camera.h"
#include "engine/LineRenderer.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "framework/CameraController.h"
#include "framework/CameraRig.h"
#include "framework/Character.h"
#include "framework/LevelManager.h"
#include "game/camera/LookAtCam.h"
#include "game/camera/MyCameraMgr.h"
#include "game/camera/SetColor.h"
#include "game/combat/MoveReticle.h"
#include "game/combat/MyCursor.h"
#include "game/combat/ProjectileArc.h"
#include "game/combat/ThrowController.h"
#include "game/combat/WeaponMgr.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/core/MyGameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/ui/GUIManager.h"
#include "game/ui/LevelCoinReward.h"
#include "game/ui/GuiHelper.h"
#include "game/ui/KeepLabelOnScreen.h"
#include "game/ui/MenuController.h"
#include "framework/ProgressBarWidget.h"
#include "game/ui/CrownCntrl.h"
#include "game/ui/PlayerUIMgr.h"
#include "physics/Physics.h"
#if __has_include("game/ui/RankingManager.h")
#include "game/ui/RankingManager.h"
#define ISLE_THROWRACE_RANKING 1
#endif

namespace isle::throwrace {

namespace {

// --- small scene helpers -------------------------------------------------------------------------

// Keeps the aim surface at the cursor's depth, so the cursor stays under the finger on every island.
class AimSurfaceFollow : public Component {
public:
    Ref<MyCursor> cursor;
    void Update() override {
        if (!cursor) return;
        Vec3 p = transform()->Position();
        if (p.z != cursor->newZPos) transform()->SetPosition({p.x, p.y, cursor->newZPos});
    }
};

// Holds a camera rig at an offset from a target and looking at it: the game-over view of the player.
class RigBeside : public Component {
public:
    Ref<Transform> target;
    Vec3 offset{0, 0, 0};
    Vec3 lookOffset{0, 1, 0};
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override {
        if (!target) return;
        Vec3 at = target->Position() + lookOffset;
        transform()->SetPosition(target->Position() + offset);
        transform()->SetRotation(math::LookRotation(at - transform()->Position(), Vector3::up));
    }
};

// Keeps an object on another's position, whatever that one's turn.
class FollowPosition : public Component {
public:
    Ref<Transform> target;
    Vec3 offset{0, 0, 0};  // in the world, so the follower does not swing round when the target turns
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override {
        if (target) transform()->SetPosition(target->Position() + offset);
    }
};

// On a phone the aim point drops below the finger on small screens, so the finger does not hide it.
// A mouse pointer hides nothing: on the desktop the cursor sits just above the pointer whatever the
// window's height, so aiming with the mouse is direct.
class PointerAim : public Component {
public:
    Ref<MyCursor> cursor;
    float desktopOffset = 5;
    void Start() override {
#if !defined(__ANDROID__)
        if (cursor) cursor->zOffset = desktopOffset;
#endif
    }
};

void LookAt(Transform* t, Vec3 at) { t->SetRotation(math::LookRotation(at - t->Position(), Vector3::up)); }

TextLabel* WorldLabel(GameObject& parent, std::string name, Vec3 localPos, std::string text, Color color) {
    GameObject* go = Child(parent, std::move(name), localPos);
    go->AddComponent<LookAtCam>();  // the label's own turn follows the camera, as its text does
    return go->AddComponent<TextLabel>([&](TextLabel& t) {
        t.worldSpace = true;
        t.text = std::move(text);
        t.fontSize = 40;
        t.color = color;
        t.bold = true;
        t.outlineColor = Color(0, 0, 0, 0.7f);
        t.outlineWidth = 2;
    });
}

// --- environments --------------------------------------------------------------------------------

struct Environment {
    GameObject* root;
    GameObject* castle;
    SetColor* water;
};

// How far the sea reaches beyond the islands on every side, in metres.
constexpr float kSeaReach = 600.f;

Environment BuildEnvironment(World& world, int index, const LevelPlan& plan) {
    const Palette& p = Palette::Get();
    Environment env;
    env.root = world.CreateObject("Environment" + std::to_string(index + 1));
    float length = island::Spacing * static_cast<float>(plan.SectionCount());
    // The sea reaches far past the islands on every side: the sky view, zoomed all the way out and
    // pushed to its limits on a wide window, still shows only sea around the level.
    GameObject* water = Shape(*env.root, "Water", Mesh::Plane(), p.water, {0, -0.8f, length * 0.5f - 20.f},
                              {kSeaReach / 5.f, 1.f, (length + 2.f * kSeaReach) / 10.f});
    env.water = water->AddComponent<SetColor>([&](SetColor& s) { s.Color1 = p.water->color; });

    // The castle ends the row: the builder moves it behind the last island of a random layout.
    env.castle = Child(*env.root, "Castle",
                       {0, 0, island::Spacing * static_cast<float>(plan.SectionCount() - 1) + 16.f});
    GameObject& c = *env.castle;
    // The castle's islet is ground too: it takes the level's ground colour with the islands.
    GameObject* islet = Shape(c, "Islet", Mesh::Cube(), p.grass, {0, -1.f, 8.f}, {22.f, 2.2f, 10.f});
    islet->tag = "Ground";
    islet->AddComponent<SetColor>([&](SetColor& s) { s.Color1 = p.grass->color; });
    Shape(c, "Keep", Mesh::Cube(), p.castle, {0, 3.f, 9.f}, {8.f, 6.f, 5.f});
    for (float x : {-5.f, 5.f}) {
        Shape(c, "Tower", Mesh::Cylinder(), p.castle, {x, 4.f, 8.f}, {2.2f, 4.f, 2.2f});
        Shape(c, "Roof", Mesh::Cube(), p.roof, {x, 8.6f, 8.f}, {2.6f, 1.2f, 2.6f});
    }
    Shape(c, "Gate", Mesh::Cube(), p.wood, {0, 1.5f, 6.4f}, {2.4f, 3.f, 0.3f});
    env.root->SetActive(false);
    return env;
}

// --- throwers ------------------------------------------------------------------------------------

struct SharedAim {
    Transform* cursor = nullptr;
    ProjectileArc* arc = nullptr;
    RadialProgressBar* fever = nullptr;
};

GameObject* BuildThrower(World& world, int lane, const SharedAim& aim, const RaceBar& bar, TextLabel** scoreLabel) {
    const Palette& p = Palette::Get();
    const bool player = lane == kPlayerLane;
    const int opponent = lane < kPlayerLane ? lane : lane - 1;
    ThrowerParts parts = BuildThrowerFigure(player ? "Player" : kOpponentNames[opponent], player ? "Player" : "Opponent",
                                            {kLaneX[lane], 0, island::StandZ},
                                            player ? PlayerCloth(p.playerCloth) : p.opponentCloth[opponent]);
    GameObject& root = *parts.root;

    // Markers the thrower moves: the opponents' aim and the recall's curve point.
    GameObject* targetPoint = world.CreateObject(root.name + "TargetPoint");
    targetPoint->transform()->SetPosition({0, 1, island::AimZ});
    GameObject* curvePoint = world.CreateObject(root.name + "CurvePoint");
    curvePoint->transform()->SetPosition({0, 2, 0});

    // The leader's crown, on the head, shown while this thrower leads the race.
    GameObject* crownModel = Shape(*parts.head->gameObject(), "Crown", Mesh::Cylinder(), p.gold, {0, 0.42f, 0},
                                   {0.42f, 0.18f, 0.42f});
    if (player) PutOnHat(*parts.head->gameObject(), {0, 0.2f, 0}, 0.46f, crownModel->transform());
    auto* headCrown = root.AddComponent<CrownCntrl>([&](CrownCntrl& c) {
        c.Crown = Ref<GameObject>(crownModel);
        c.PlName = player ? "Player1" : root.name;
    });

    TextLabel* counter = nullptr;
    if (!player) {
        counter = WorldLabel(*parts.head->gameObject(), "HitCounter", {0, 0.75f, 0}, "0", Color::White());
        TextLabel* name = WorldLabel(*parts.head->gameObject(), "Name", {0, 1.15f, 0}, "", p.opponentCloth[opponent]->color);
        name->fontSize = 28;
        // An opponent at the window's edge keeps its name and count whole on the screen.
        name->gameObject()->AddComponent<KeepLabelOnScreen>();
        counter->gameObject()->AddComponent<KeepLabelOnScreen>();
        root.AddComponent<PlayerUIMgr>([&](PlayerUIMgr& u) {
            u.NamePlayerTMP = Ref<TextLabel>(name);
            u.ProgressBar = Ref<ProgressBarWidget>(bar.bar);
            u.ProgressBarName = Ref<TextLabel>(bar.name);
            u.Crowns = {Ref<CrownCntrl>(headCrown), Ref<CrownCntrl>(bar.crown)};
        });
    } else if (scoreLabel) {
        // Over the crown, which a hat has lifted: the crown shown over a leader never hides the score.
        *scoreLabel = WorldLabel(*parts.head->gameObject(), "Score", crownModel->transform()->LocalPosition() + Vec3(0, 0.56f, 0),
                                 "0", p.gold->color);
    }

    FeedbackPlayer* throwFb = AddSoundFeedback(root, sounds::Throw);
    FeedbackPlayer* catchFb = AddSoundFeedback(root, sounds::Catch);
    FeedbackPlayer* feverFb = player ? AddSoundFeedback(root, sounds::Fever) : nullptr;
    root.AddComponent<Character>([&](Character& c) {
        c.CharacterType = player ? CharacterTypes::Player : CharacterTypes::AI;
        c.PlayerID = player ? "Player1" : root.name;
        // The camera follows a point ahead of the player, over the middle of the island. It is not a
        // child of the thrower, who turns to face every aim: the view would swing with each throw.
        GameObject* camTarget = world.CreateObject(root.name + "CameraTarget");
        camTarget->AddComponent<FollowPosition>([&](FollowPosition& f) {
            f.target = Ref<Transform>(root.transform());
            f.offset = {-kLaneX[lane], 1, 7};
        });
        c.CameraTarget = Ref<Transform>(camTarget->transform());
    });
    root.AddComponent<ThrowController>([&](ThrowController& t) {
        t.movingType = ThrowController::MovingTypePl::Run;
        t.hand = Ref<Transform>(parts.hand);
        t.dotStartPoit = Ref<Transform>(parts.launchPoint);
        t.targetPoint = Ref<Transform>(targetPoint->transform());
        t.curvePoint = Ref<Transform>(curvePoint->transform());
        t.isAIController = !player;
        t.barShowsPoints = player;
        t.ThrowFB = Ref<FeedbackPlayer>(throwFb);
        t.CatchFB = Ref<FeedbackPlayer>(catchFb);
        if (feverFb) t.FeverModus = Ref<FeedbackPlayer>(feverFb);
        if (counter) t.uiHitCnter = Ref<TextLabel>(counter);
        if (player) {
            t.targetCursor = Ref<Transform>(aim.cursor);
            t.projectileArc = Ref<ProjectileArc>(aim.arc);
            t.m_RadialPrg = Ref<RadialProgressBar>(aim.fever);
        }
    });
    return &root;
}

}  // namespace

void BuildThrowRaceScene(World& world) {
    const Palette& p = Palette::Get();
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::FromBytes(170, 215, 240));
    RenderSettings::SetFogDensity(0.008f);
    SetRaceLayerMatrix(world);

    // --- managers ---
    GameObject* managers = world.CreateObject("GameManager");
    // Every competitor's row fills toward its own way of ending the level: the opponents' with the
    // islands they pass on the way to the castle, the player's with its points toward clearing its
    // island (the score the game manager writes to "Player1").
    AddLevelFlowManagers(*managers, [](MyGameManager& m) { m.levelCount = static_cast<int>(LevelTable().size()); });
    managers->AddComponent<LevelManager>();
    auto* reward = managers->AddComponent<LevelCoinReward>();
    managers->AddComponent<WeaponMgr>([](WeaponMgr& w) { w.weaponTemplates = WeaponTemplates(); });

    GameObject* poolRoot = world.CreateObject("Pool");
    poolRoot->AddComponent<ObjectPooler>([&](ObjectPooler& pool) {
        pool.parentPooledObj = Ref<Transform>(poolRoot->transform());
        for (const PrefabRef& island : IslandTemplates()) pool.itemsToPool.push_back({island, 2, true, true});
        // Enough weapons that steady play never grows the pool: a weapon is out for up to three
        // seconds after its throw, the player may throw every half second, and all three opponents
        // may draw the same kind.
        for (const PrefabRef& weapon : WeaponTemplates()) pool.itemsToPool.push_back({weapon, 12, true, true});
        pool.itemsToPool.push_back({BombPrefab(), 2, true, true});
    });

    // --- the level table and the places its levels stand in ---
    GameObject* builderGo = world.CreateObject("LevelBuilder");
    builderGo->AddComponent<LevelSectionSpawner>([&](LevelSectionSpawner& b) {
        b.minSpaceIsland = island::Spacing;
        b.poolSearchSetting = SearchPoolTag::Name;
        const auto& plans = LevelTable();
        for (size_t i = 0; i < plans.size(); ++i) {
            const LevelPlan& plan = plans[i];
            Environment env = BuildEnvironment(world, static_cast<int>(i), plan);
            b.AllEnviroments.push_back(Ref<GameObject>(env.root));
            LevelData level;
            level.Enviroment = Ref<Transform>(env.root->transform());
            level.Castle = Ref<Transform>(env.castle->transform());
            level.PointsToSolve = plan.pointsToSolve;
            level.randomCreation = plan.random;
            level.numOfSections = plan.sections;
            for (IslandKind kind : plan.islands) level.sectionEnviroments.push_back({IslandTemplate(kind)});
            level.WaterColor = Ref<SetColor>(env.water);
            level.GroundColor = plan.groundColor;
            level.UseGroundColor = plan.useGroundColor;
            b.levelsData.push_back(std::move(level));
        }
        for (const ColorSet& set : ColorSets()) b.SectionColors.push_back({set.fog, set.wall, set.ground});
    });
    builderGo->AddComponent<OpponentPace>();
    builderGo->AddComponent<PlayerMark>();

    // --- aiming: the surface the cursor's ray meets, the cursor, its ground mark and the arc ---
    GameObject* cursorGo = world.CreateObject("TargetCursor");
    cursorGo->transform()->SetPosition({kLaneX[kPlayerLane], 1, island::StandZ + 10});
    Shape(*cursorGo, "Disc", Mesh::Cylinder(), p.cursor, {0, 0, 0}, {0.6f, 0.02f, 0.6f});
    auto* cursor = cursorGo->AddComponent<MyCursor>([](MyCursor& c) { c.layerMask = 1 << layers::AimSurface; });
    cursorGo->AddComponent<PointerAim>([&](PointerAim& a) { a.cursor = Ref<MyCursor>(cursor); });

    GameObject* surface = world.CreateObject("AimSurface");
    surface->layer = layers::AimSurface;
    surface->transform()->SetPosition({0, 0, cursor->newZPosInit});
    AddBox(*surface, {200, 120, 0.2f}, {0, 0, 0}, true);
    surface->AddComponent<AimSurfaceFollow>([&](AimSurfaceFollow& f) { f.cursor = Ref<MyCursor>(cursor); });

    GameObject* reticle = Shape(*world.CreateObject("ReticleRoot"), "Reticle", Mesh::Cylinder(), p.reticle, {0, 0, 0},
                                {1.1f, 0.01f, 1.1f});
    reticle->AddComponent<MoveReticle>([&](MoveReticle& m) { m.parentTrans = Ref<Transform>(cursorGo->transform()); });

    GameObject* arcGo = world.CreateObject("ProjectileArc");
    arcGo->AddComponent<LineRenderer>([&](LineRenderer& l) {
        l.useWorldSpace = false;
        l.startWidth = 0.12f;
        l.endWidth = 0.05f;
        l.sharedMaterials.assign(1, p.arc);
    });
    auto* arc = arcGo->AddComponent<ProjectileArc>([](ProjectileArc& a) { a.errorColor = Color::FromBytes(255, 70, 70); });

    // --- screens (their manager first, so the throwers find the fever gauge) ---
    // The boss cycle's bindings listen before the screens manager, so the chest's coins are counted
    // before the manager stores the count at the win.
    GameObject* bossCycleGo = world.CreateObject("BossCycle");
    auto* bossCycle = bossCycleGo->AddComponent<BossCycle>();
    GameObject* guiGo = world.CreateObject("GUIManager");
    auto* gui = guiGo->AddComponent<GUIManager>();
    Screens screens = BuildScreens(*gui);
    reward->RewardLabel = Ref<TextLabel>(screens.wonCoins);
    BossHud bossHud = BuildBossHud(*screens.hudCanvas, *screens.screensCanvas, *gui);
    if (auto* wide = screens.hudCanvas->GetComponent<WideWindowHud>())
        if (Transform* panel = screens.hudCanvas->transform()->Find("BossPanel"))
            if (auto* rect = panel->gameObject()->GetComponent<RectTransform>())
                wide->moves.push_back({Ref<RectTransform>(rect), rect->anchoredPosition, {-385, -62}});
    bossCycle->marks = Ref<GuiHelper>(bossHud.marks);
    bossCycle->menu = Ref<MenuController>(bossHud.menu);
    bossCycle->nextBoss = Ref<TextLabel>(bossHud.nextBoss);
    bossCycle->bossScreenHint = gui->CanvasBossFight;

    // --- throwers ---
    SharedAim aim{cursorGo->transform(), arc, screens.feverGauge};
    TextLabel* playerScore = nullptr;
    GameObject* player = nullptr;
    for (int lane = 0; lane < 4; ++lane) {
        const int opponent = lane < kPlayerLane ? lane : lane - 1;
        const RaceBar& bar = lane == kPlayerLane ? screens.playerBar : screens.opponentBars[opponent];
        GameObject* t = BuildThrower(world, lane, aim, bar, &playerScore);
        if (lane == kPlayerLane) player = t;
    }
    // The arc starts where throws leave the hand. It only follows the launch point's position: as a
    // child of the thrower it would turn again when the thrower turns to face the cursor.
    arcGo->AddComponent<FollowPosition>(
        [&](FollowPosition& f) { f.target = player->GetComponent<ThrowController>()->dotStartPoit; });
    arcGo->SetActive(false);
    gui->PlayerScore = Ref<TextLabel>(playerScore);

    // --- cameras: standby over the level, follow behind the player, game over in front of them ---
    GameObject* camGo = world.CreateObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 60;
        c.farClipPlane = 400;
        c.backgroundColor = Color::FromBytes(170, 215, 240);
    });
    camGo->transform()->SetPosition({0, 14, -24});

    GameObject* standby = world.CreateObject("StandbyCam");
    standby->transform()->SetPosition({0, 14, -24});
    LookAt(standby->transform(), {0, 0, 6});
    standby->AddComponent<CameraRig>([](CameraRig& r) { r.Priority = 10; });

    GameObject* follow = world.CreateObject("FollowCam");
    follow->transform()->SetPosition({0, 6.5f, -13.5f});
    LookAt(follow->transform(), {0, 1, 2});
    follow->AddComponent<CameraRig>([](CameraRig& r) {
        r.Priority = 20;
        r.BlendTime = 0.8f;
    });
    follow->AddComponent<CameraController>([](CameraController& c) { c.FollowSpeed = 4; });
    follow->SetActive(false);

    GameObject* gameOver = world.CreateObject("GameOverCam");
    gameOver->AddComponent<CameraRig>([](CameraRig& r) {
        r.Priority = 30;
        r.BlendTime = 1.f;
    });
    gameOver->AddComponent<RigBeside>([&](RigBeside& r) {
        r.target = Ref<Transform>(player->transform());
        r.offset = {3.5f, 3.f, 6.5f};
        r.lookOffset = {0, 1.2f, 0};
    });
    gameOver->SetActive(false);

    GameObject* camMgr = world.CreateObject("CameraManager");
    camMgr->AddComponent<MyCameraMgr>([&](MyCameraMgr& m) {
        m.followCam1 = Ref<GameObject>(follow);
        m.camGameOver = Ref<GameObject>(gameOver);
        m.stadyCam = Ref<GameObject>(standby);
        m.plCharacter = Ref<Character>(player->GetComponent<Character>());
    });
#ifdef ISLE_THROWRACE_RANKING
    managers->AddComponent<RankingManager>();
#endif
}

}  // namespace isle::throwrace
