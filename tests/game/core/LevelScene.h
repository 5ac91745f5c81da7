#pragma once
// A small level-flow scene for tests: a pool of section templates, a level table with one
// environment a level, the builder, the game manager, the screens manager with the race's own
// screens (support/SceneWorld.h), and the framework's level manager that starts the first level at
// the first frame.

#include <functional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/TextLabel.h"
#include "framework/LevelManager.h"
#include "framework/ProgressBarWidget.h"
#include "game/camera/SetColor.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/core/MyGameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/ui/GUIManager.h"
#include "support/SceneWorld.h"
#include "support/TestWorld.h"

namespace isle::test {

struct LevelSceneConfig {
    int levels = 3;
    int templates = 3;          // section templates a level
    bool random = false;
    int numOfSections = 4;      // random levels
    int colorSets = 4;
    int enemiesPerSection = 0;  // standing enemies in each section template
    std::function<void(LevelSectionSpawner&)> builder;
    std::function<void(MyGameManager&)> manager;
};

// A section template: its stand point, goal and aim point, a ground named after the template's
// first section ("ISLAND1" for template 0) and its enemies.
PrefabRef MakeSectionTemplate(int index, int enemies);

class LevelScene {
public:
    explicit LevelScene(LevelSceneConfig config = {}, TestWorldOptions options = {});

    TestWorld w;
    LevelSceneConfig config;
    std::vector<PrefabRef> templates;
    std::vector<GameObject*> envs;
    std::vector<SetColor*> water;
    GameObject* castle = nullptr;
    ObjectPooler* pool = nullptr;
    LevelSectionSpawner* builder = nullptr;
    MyGameManager* manager = nullptr;
    GUIManager* gui = nullptr;
    LevelManager* levelManager = nullptr;

    throwrace::Screens screens;
    GameObject *startScreen, *levelScreen, *wonScreen, *deathScreen, *pauseScreen;
    GameObject* hud;
    TextLabel *levelText, *levelFrom, *levelTo, *levelTxt, *playerScore, *enemyScore, *coins;
    ProgressBarWidget *playerBar, *levelBar;

    // Templates of the placed sections, in order, read from the copies' names.
    std::vector<std::string> Layout() const;
    float Alpha(GameObject* panel) const { return panel->GetComponent<CanvasGroup>()->alpha; }
};

}  // namespace isle::test
