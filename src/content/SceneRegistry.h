#pragma once
// Scenes by name: each one is a builder that fills a fresh world with its objects.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace isle {

class World;

using SceneBuilder = std::function<void(World&)>;

class SceneRegistry {
public:
    // A second scene under a taken name replaces the first.
    void Add(std::string name, SceneBuilder build);
    bool Has(std::string_view name) const;
    // Fills `world` with the named scene; false (and nothing built) for an unknown name.
    bool Build(std::string_view name, World& world) const;
    // Known names, sorted.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
};

}  // namespace isle
