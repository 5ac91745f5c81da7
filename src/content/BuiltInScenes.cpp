#include "content/BuiltInScenes.h"

#include "content/demo/DemoScene.h"
#include "content/throwrace/ThrowRaceScene.h"

namespace isle {

void RegisterBuiltInScenes(SceneRegistry& registry) {
    registry.Add("Demo", BuildDemoScene);
    registry.Add(throwrace::kSceneName, throwrace::BuildThrowRaceScene);
}

}  // namespace isle
