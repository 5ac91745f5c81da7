#pragma once
// Switching to another scene by name in the background. Game code asks for a load and watches
// the operation; whoever owns the world (the shell, or a test) serves the requests: it moves the
// progress up to ReadyProgress while it prepares the new scene, holds there until activation is
// allowed, then replaces the running world and marks the operation done.

#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"

namespace isle {

struct SceneLoadOperation {
    std::string sceneName;
    float progress = 0;                 // 0..1; rests at ReadyProgress while activation is held
    bool isDone = false;                // the new scene has replaced the old one
    bool allowSceneActivation = true;  // false: stop at ReadyProgress until set true
};

class SceneLoading : public WorldSystem {
public:
    // The share of the progress at which the scene is prepared and only its activation remains.
    static constexpr float ReadyProgress = 0.9f;

    using WorldSystem::WorldSystem;

    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string sceneName, bool allowActivation = true);

    // The loads asked for and not yet taken by the server, oldest first.
    std::vector<std::shared_ptr<SceneLoadOperation>> TakeRequests();
    bool HasRequests() const { return !requests_.empty(); }

private:
    std::vector<std::shared_ptr<SceneLoadOperation>> requests_;
};

}  // namespace isle
