/*
 * Fills a registry with the game's scenes, pairing each name with the builder that fills a world
 * and, for all but the demo, with a function that adds an autoplayer and a list of moments. No
 * scene is built here: builders and autoplayers are stored and run later on the world they are
 * given. The moments and the level counts, though, are worked out during this call and kept as
 * they are then.
 */
#include "content/BuiltInScenes.h"

#include "content/SceneNames.h"
#include "content/autoplay/AutoPlayer.h"
#include "content/autoplay/Moments.h"
#include "content/crowdrun/CrowdAutoPlayer.h"
#include "content/crowdrun/CrowdLevels.h"
#include "content/crowdrun/CrowdRunScene.h"
#include "content/bombdrive/BombDriveScene.h"
#include "content/bombdrive/Levels.h"
#include "content/demo/DemoScene.h"
#include "content/menu/MenuAutoPlayer.h"
#include "content/menu/MenuScene.h"
#include "content/throwrace/Levels.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "content/tuberun/Moments.h"
#include "content/tuberun/TubeAutoPlayer.h"
#include "content/tuberun/Track.h"
#include "content/tuberun/TubeRunScene.h"
#include "engine/World.h"

namespace isle {

void RegisterBuiltInScenes(SceneRegistry& registry) {
    registry.Add("Demo", BuildDemoScene);
    registry.Add(kMenuSceneName, SceneEntry{menu::BuildMenuScene, menu::AddMenuAutoPlayer, menu::MenuMoments()});
    // The count is read from the level table, so a level added there needs no change here.
    registry.Add(throwrace::kSceneName,
                 SceneEntry{throwrace::BuildThrowRaceScene,
                            [](World& world) { world.CreateObject("AutoPlayer")->AddComponent<autoplay::AutoPlayer>(); },
                            autoplay::RaceMoments(), static_cast<int>(throwrace::LevelTable().size())});
    // The registry compares names exactly, so whoever asks for this scene must spell it with the
    // same capitals.
    registry.Add("CrowdRun", SceneEntry{crowdrun::BuildCrowdRunScene, crowdrun::AddCrowdAutoPlayer, crowdrun::CrowdMoments(),
                                      static_cast<int>(crowdrun::CrowdLevelTable().size())});
    registry.Add(bombdrive::kSceneName, SceneEntry{bombdrive::BuildBombDriveScene, bombdrive::AddDriveAutoPlayer, bombdrive::DriveMoments(),
                                                         static_cast<int>(bombdrive::DriveLevels().size())});
    registry.Add(tuberun::kSceneName,
                 SceneEntry{tuberun::BuildTubeRunScene,
                            [](World& world) { world.CreateObject("AutoPlayer")->AddComponent<tuberun::TubeAutoPlayer>(); },
                            tuberun::TubeRunMoments(), static_cast<int>(tuberun::LevelTable().size())});
}

}  // namespace isle
