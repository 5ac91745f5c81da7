#pragma once
// Scenes by name: each one is a builder that fills a fresh world with its objects, with what the
// shell needs to let it play itself (--autoplay) and to picture it at its moments (--screenshot-at).

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace isle {

class World;

using SceneBuilder = std::function<void(World&)>;

// A moment of a scene worth a picture ("start", "won", ...). It is reached once `holds` has been
// true for `settleFrames` frames in a row, so a picture shows it settled rather than its first frame.
struct SceneMoment {
    std::string name;
    int settleFrames = 10;
    std::function<bool(World&)> holds;
};

struct SceneEntry {
    SceneBuilder build;
    // Adds the scene's own player for --autoplay to a built world; empty when it cannot play itself.
    std::function<void(World&)> autoplay;
    std::vector<SceneMoment> moments;
    // How many levels the scene has (a level asked for past them plays the last); 0: none of its own.
    int levels = 0;

    const SceneMoment* FindMoment(std::string_view name) const;
    // "start, aim, won", for messages.
    std::string MomentNames() const;
};

class SceneRegistry {
public:
    // A second scene under a taken name replaces the first.
    void Add(std::string name, SceneEntry entry);
    void Add(std::string name, SceneBuilder build) { Add(std::move(name), SceneEntry{std::move(build), {}, {}}); }
    bool Has(std::string_view name) const;
    // The named scene, or null for an unknown name.
    const SceneEntry* Find(std::string_view name) const;
    // Fills `world` with the named scene, the app-events service included; false (and nothing
    // built) for an unknown name.
    bool Build(std::string_view name, World& world) const;
    // Known names, sorted.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, SceneEntry, std::less<>> scenes_;
};

}  // namespace isle
