#pragma once
// Loading screens that switch the game to another scene in the background. ChangeSceneAsync shows
// a slider and a plain text; ChangeSceneAsyncImg a filling image and a percentage, and loads its
// scene by itself at its first frame (a loading scene). Either can hold the ready scene back until
// the player presses Space.

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SceneLoading.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"

namespace isle {

class ChangeSceneAsync : public Component {
public:
    static constexpr float LOAD_READY_PERCENTAGE = SceneLoading::ReadyProgress;

    Ref<GameObject> loadingUI;
    Ref<Slider> loadingProgbar;
    Ref<TextLabel> loadingText;

    // Holds the scene once ready until Space is pressed.
    void ChangeScene(const std::string& sceneName);
    Routine LoadingSceneRealProgress(std::string sceneName, bool autoLoad);

    std::shared_ptr<SceneLoadOperation> sceneAO;
};

class ChangeSceneAsyncImg : public Component {
public:
    static constexpr float LOAD_READY_PERCENTAGE = SceneLoading::ReadyProgress;

    Ref<GameObject> loadingUI;    // optional
    Ref<Image> loadingProgbar;
    Ref<TextLabel> loadingText;   // optional, but a held load needs it to ask for Space
    std::string sceneName = "SampleScene";

    void Start() override;
    // Holds the scene once ready until Space is pressed.
    void ChangeScene(const std::string& name);
    void AutoLoadTrigger();
    Routine LoadingSceneRealProgress(std::string name, bool autoLoad);

    std::shared_ptr<SceneLoadOperation> sceneAO;
};

}  // namespace isle
