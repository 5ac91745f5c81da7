#include "content/SceneRegistry.h"

#include "engine/World.h"

namespace isle {

void SceneRegistry::Add(std::string name, SceneBuilder build) { scenes_[std::move(name)] = std::move(build); }

bool SceneRegistry::Has(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

bool SceneRegistry::Build(std::string_view name, World& world) const {
    auto it = scenes_.find(name);
    if (it == scenes_.end() || !it->second) return false;
    world.MakeCurrent();
    // Awake and OnEnable wait until the whole scene stands, as they would after a scene load.
    World::BuildScope scope(world);
    it->second(world);
    return true;
}

std::vector<std::string> SceneRegistry::Names() const {
    std::vector<std::string> out;
    out.reserve(scenes_.size());
    for (auto& [name, build] : scenes_) out.push_back(name);
    return out;
}

}  // namespace isle
