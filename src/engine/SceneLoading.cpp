/*
 * Queues scene loads as operations shared between the caller and the server, so both see the same
 * progress, and hands over the whole queue at once.
 */
#include "engine/SceneLoading.h"

#include <utility>

namespace isle {

std::shared_ptr<SceneLoadOperation> SceneLoading::LoadSceneAsync(std::string sceneName, bool allowActivation) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = std::move(sceneName);
    op->allowSceneActivation = allowActivation;
    requests_.push_back(op);
    return op;
}

std::vector<std::shared_ptr<SceneLoadOperation>> SceneLoading::TakeRequests() { return std::exchange(requests_, {}); }

}  // namespace isle
