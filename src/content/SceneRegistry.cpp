#include "content/SceneRegistry.h"

#include "engine/World.h"
#include "game/analytics/AppEventsMgr.h"

namespace isle {

const SceneMoment* SceneEntry::FindMoment(std::string_view name) const {
    for (const SceneMoment& m : moments)
        if (m.name == name) return &m;
    return nullptr;
}

std::string SceneEntry::MomentNames() const {
    std::string out;
    for (const SceneMoment& m : moments) out += (out.empty() ? "" : ", ") + m.name;
    return out;
}

void SceneRegistry::Add(std::string name, SceneEntry entry) { scenes_[std::move(name)] = std::move(entry); }

bool SceneRegistry::Has(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

const SceneEntry* SceneRegistry::Find(std::string_view name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : &it->second;
}

bool SceneRegistry::Build(std::string_view name, World& world) const {
    const SceneEntry* entry = Find(name);
    if (!entry || !entry->build) return false;
    world.MakeCurrent();
    // Awake and OnEnable wait until the whole scene stands, as they would after a scene load.
    World::BuildScope scope(world);
    entry->build(world);
    // Every scene starts the app-events service; a scene that brings its own keeps it.
    if (!world.FindObjectOfType<AppEventsMgr>()) world.CreateObject("AppEvents")->AddComponent<AppEventsMgr>();
    return true;
}

std::vector<std::string> SceneRegistry::Names() const {
    std::vector<std::string> out;
    out.reserve(scenes_.size());
    for (auto& [name, entry] : scenes_) out.push_back(name);
    return out;
}

}  // namespace isle
