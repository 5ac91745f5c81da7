/*
 * Builds a complete level flow in one constructor, so a test only has to step the world and send
 * events. Section templates come first and are shared by the pool, which holds their copies, and
 * by the level table, which names them in order. Environments, builder, screens and managers
 * follow, and the pointers the tests use are kept in public fields. The two callbacks in the
 * config let a test change the builder or the game manager while it is being added.
 */
#include "game/core/LevelScene.h"

#include "engine/GameObject.h"

#include "game/enemies/RagdollScript.h"

namespace isle::test {

namespace {
TextLabel* Label(World& w, const char* name, Transform* parent, bool worldSpace = false) {
    return w.CreateObject(name, parent)->AddComponent<TextLabel>([&](TextLabel& l) { l.worldSpace = worldSpace; });
}
}  // namespace

// The order of the children is relied on by tests: stand, goal and aim are 0 to 2, the ground is 3
// and enemies start at 4. A new child has to go after these or the GetChild calls must change.
PrefabRef MakeSectionTemplate(int index, int enemies) {
    std::string name = "Island" + std::to_string(index);
    // The values are captured by copy, because the recipe may be kept by the prefab and run after
    // this function has returned.
    return MakePrefab(
        name,
        [index, enemies](GameObject& root) {
            World& w = root.world();
            w.CreateObject("Stand", root.transform());
            w.CreateObject("Goal", root.transform());
            w.CreateObject("Aim", root.transform())->transform()->SetLocalPosition({0, 0, 6});
            // The ground of template 0 has a name of its own because it is coloured differently:
            // the tests expect the new colour in its second material and in the first of other
            // grounds.
            GameObject* ground = w.CreateObject(index == 0 ? "ISLAND1" : "Ground", root.transform());
            ground->tag = "Ground";
            ground->AddComponent<MeshRenderer>([](MeshRenderer& r) {
                r.sharedMaterials = {Material::Create("Sand", Color::White()), Material::Create("Rock", Color::Black())};
            });
            ground->AddComponent<SetColor>();
            for (int e = 0; e < enemies; ++e) {
                GameObject* enemy = w.CreateObject("Enemy" + std::to_string(e), root.transform());
                enemy->tag = "Enemy";
                enemy->AddComponent<RagdollScript>();
            }
        },
        name);
}

LevelScene::LevelScene(LevelSceneConfig cfg, TestWorldOptions options) : w(options), config(std::move(cfg)) {
    World& world = w.world();
    for (int t = 0; t < config.templates; ++t) templates.push_back(MakeSectionTemplate(t, config.enemiesPerSection));

    GameObject* poolRoot = w.Create("Pool");
    pool = poolRoot->AddComponent<ObjectPooler>([&](ObjectPooler& p) {
        p.parentPooledObj = poolRoot->transform();
        // A random level gets as many copies of each template as it has sections, so even one
        // template repeated throughout would not run out: 5 templates and 4 sections make 20
        // copies. Fixed levels get 2 of each.
        for (auto& t : templates) p.itemsToPool.push_back({t, config.random ? config.numOfSections : 2, false, true});
    });

    castle = w.Create("Castle");
    for (int l = 0; l < config.levels; ++l) {
        GameObject* env = w.Create("Env" + std::to_string(l));
        GameObject* sea = w.Create("Water", env->transform());
        sea->AddComponent<MeshRenderer>([](MeshRenderer& r) { r.sharedMaterials = {Material::Create("Sea", Color::White())}; });
        water.push_back(sea->AddComponent<SetColor>());
        // Environments start hidden; building a level shows its own, which is how tests tell which
        // level was built.
        env->SetActive(false);
        envs.push_back(env);
    }

    builder = w.Create("LevelBuilder")->AddComponent<LevelSectionSpawner>([&](LevelSectionSpawner& b) {
        for (int l = 0; l < config.levels; ++l) {
            LevelData level;
            level.Enviroment = envs[l]->transform();
            level.Castle = castle->transform();
            level.PointsToSolve = 10;
            level.randomCreation = config.random;
            level.numOfSections = config.numOfSections;
            level.WaterColor = water[l];
            for (auto& t : templates) level.sectionEnviroments.push_back({t});
            b.levelsData.push_back(level);
            b.AllEnviroments.emplace_back(envs[l]);
        }
        for (int c = 0; c < config.colorSets; ++c) {
            // The sets differ by strength: set 0 uses 0.1, set 1 uses 0.2 and so on, so one colour
            // component is enough to tell which was picked.
            float v = static_cast<float>(c + 1) / 10.f;
            b.SectionColors.push_back({Color(v, 0, 0), Color(0, v, 0), Color(0, 0, v)});
        }
        // Runs after the defaults are filled in, so a test can override or extend them, or store
        // settings before the first frame.
        if (config.builder) config.builder(b);
    });

    // The screens are the race's own; the score labels are placed in the level.
    screens = test::AddRaceScreens(w).screens;
    gui = GUIManager::Instance();
    gui->PlayerScore = playerScore = Label(world, "PlayerScore", nullptr, true);
    gui->EnemyScore = enemyScore = Label(world, "EnemyScore", nullptr, true);
    startScreen = gui->CanvasStartScreen.Get();
    levelScreen = gui->CanvasLevelScreen.Get();
    wonScreen = gui->CanvasWonScreen.Get();
    deathScreen = gui->DeathScreen.Get();
    pauseScreen = gui->PauseScreen.Get();
    hud = screens.hudCanvas;
    levelText = gui->LevelText.Get();
    levelFrom = gui->LevelTxtFrom.Get();
    levelTo = gui->LevelTxtTo.Get();
    levelTxt = gui->LevelTxt.Get();
    coins = gui->coinsValue.Get();
    playerBar = screens.playerBar.bar;
    levelBar = gui->HealthBars.front().Get();

    manager = w.Create("GameManager")->AddComponent<MyGameManager>([&](MyGameManager& m) {
        if (config.manager) config.manager(m);
    });
    levelManager = w.Create("LevelManager")->AddComponent<LevelManager>();
}

std::vector<std::string> LevelScene::Layout() const {
    std::vector<std::string> out;
    // A section that no longer exists keeps its place as "<gone>", so the length and order of the
    // layout still match the list.
    for (auto& s : builder->listSections) out.push_back(s ? s->name : std::string("<gone>"));
    return out;
}

}  // namespace isle::test
