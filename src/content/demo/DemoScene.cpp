#include "content/demo/DemoScene.h"

#include "engine/World.h"

namespace isle {

void BuildDemoScene(World& world) { world.CreateObject("Island"); }

}  // namespace isle
