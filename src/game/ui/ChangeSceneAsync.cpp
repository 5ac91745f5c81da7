/*
 * Both classes run a coroutine that requests the scene and then looks at the load once a frame
 * until it is done, showing its progress. With autoLoad the scene comes in without a key;
 * otherwise the loop waits for Space once the load is ready, then sets allowSceneActivation and
 * keeps running until the operation reports done.
 */
#include "game/ui/ChangeSceneAsync.h"

#include <cmath>

#include "engine/Console.h"
#include "engine/Input.h"

namespace isle {

namespace {
constexpr const char* PressSpaceText = "PRESS SPACE TO CONTINUE";
}

// A loading screen missing a part still loads; the designer is told which part.
void ChangeSceneAsync::ChangeScene(const std::string& sceneName) {
    if (!loadingUI) Debug::LogError("Please set the loadingUI parameter");
    if (!loadingProgbar) Debug::LogError("Please set the loadingProgbar parameter");
    if (!loadingText) Debug::LogError("Please set the loadingText parameter");
    if (loadingUI) loadingUI->SetActive(true);
    if (loadingText) loadingText->SetText("LOADING...");
    StartRoutine(LoadingSceneRealProgress(sceneName, false));
}

// The name is taken by value because the routine goes on after its caller has returned; a
// reference could outlive the string.
Routine ChangeSceneAsync::LoadingSceneRealProgress(std::string sceneName, bool autoLoad) {
    co_await Wait(1);
    sceneAO = World::Require().GetSystem<SceneLoading>().LoadSceneAsync(std::move(sceneName), autoLoad);
    auto op = sceneAO;  // kept alive here even if a later load replaces sceneAO
    while (!op->isDone) {
        if (loadingProgbar) loadingProgbar->SetValue(op->progress);
        if (op->progress >= LOAD_READY_PERCENTAGE) {
            // Fills the bar over the raw progress written just above, since ready can come before
            // the load is done.
            if (loadingProgbar) loadingProgbar->SetValue(1);
            if (!autoLoad) {
                if (loadingText) loadingText->SetText(PressSpaceText);
                // Space is looked at only once the load is ready, so an earlier press does not
                // count.
                if (Input::GetKeyDown(Key::Space)) op->allowSceneActivation = true;
            }
        }
        co_await NextFrame();
    }
}

void ChangeSceneAsyncImg::Start() {
    if (!loadingProgbar) Debug::LogError("Please set the loadingProgbar parameter");
    // Passes true, so this load never asks for Space.
    StartRoutine(LoadingSceneRealProgress(sceneName, true));
}

void ChangeSceneAsyncImg::ChangeScene(const std::string& name) {
    if (loadingUI) loadingUI->SetActive(true);
    // Space still lets the scene in, but nobody is told to press it.
    if (!loadingText) Debug::LogError("Please set the loadingText parameter");
    StartRoutine(LoadingSceneRealProgress(name, false));
}

void ChangeSceneAsyncImg::AutoLoadTrigger() { StartRoutine(LoadingSceneRealProgress(sceneName, true)); }

Routine ChangeSceneAsyncImg::LoadingSceneRealProgress(std::string name, bool autoLoad) {
    co_await Wait(1);
    sceneAO = World::Require().GetSystem<SceneLoading>().LoadSceneAsync(std::move(name), autoLoad);
    // A further ChangeScene or AutoLoadTrigger replaces sceneAO; the local copy keeps this loop on
    // its own load.
    auto op = sceneAO;
    while (!op->isDone) {
        const float p = op->progress;
        if (loadingProgbar) loadingProgbar->SetFillAmount(p);
        // Rounded up to a whole percent: 0.421 shows as 43%.
        if (loadingText) loadingText->SetText(std::to_string(static_cast<int>(std::ceil(p * 100))) + "%");
        if (p >= LOAD_READY_PERCENTAGE) {
            if (loadingProgbar) loadingProgbar->SetFillAmount(1);
            if (loadingText) loadingText->SetText("100%");
            if (!autoLoad) {
                // Overwrites the 100% set just before, so a held load shows the request for Space
                // instead.
                if (loadingText) loadingText->SetText(PressSpaceText);
                if (Input::GetKeyDown(Key::Space)) op->allowSceneActivation = true;
            }
        }
        co_await NextFrame();
    }
}

}  // namespace isle
