#include "content/BuiltInScenes.h"

#include "content/demo/DemoScene.h"

namespace isle {

void RegisterBuiltInScenes(SceneRegistry& registry) {
    registry.Add("Demo", BuildDemoScene);
}

}  // namespace isle
