/*
 * Builds a registered scene in a test world and plays it by looking objects up by name, waiting
 * for them to fade in and tapping them. Waiting steps the world, so game time passes while a test
 * waits. A second helper builds the race's screens without a scene.
 */
#include "support/SceneWorld.h"

#include <gtest/gtest.h>

#include <string>

#include "content/BuiltInScenes.h"
#include "content/SceneRegistry.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "game/ui/GUIManager.h"

namespace isle::test {

namespace {
// Searches depth first: a child's whole branch comes before its next sibling, and the starting
// transform itself is not matched.
GameObject* FindUnder(Transform* t, std::string_view name) {
    for (Transform* child : t->Children()) {
        if (child->gameObject()->name == name) return child->gameObject();
        if (GameObject* found = FindUnder(child, name)) return found;
    }
    return nullptr;
}
}  // namespace

SceneWorld::SceneWorld(std::string_view scene, TestWorldOptions options, bool autoplay) : w(std::move(options)) {
    SceneRegistry registry;
    RegisterBuiltInScenes(registry);
    EXPECT_TRUE(registry.Build(std::string(scene), w.world())) << scene;
    if (autoplay)
        if (const SceneEntry* entry = registry.Find(std::string(scene)); entry && entry->autoplay) entry->autoplay(w.world());
}

bool SceneWorld::StepUntil(const std::function<bool()>& done, float seconds) {
    // Counts 60 frames to the second whatever the world's fps option, so 5 seconds is 300 steps.
    // The condition is tested before each step and once more after the last.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (done()) return true;
        w.Step();
    }
    return done();
}

bool SceneWorld::Shown(GameObject* go) { return go && go->activeInHierarchy() && CanvasGroup::EffectiveAlpha(go) >= 0.99f; }

GameObject* SceneWorld::Find(std::string_view name, GameObject* under) {
    if (under) return FindUnder(under->transform(), name);
    for (auto& go : w->Objects())
        if (go->name == name) return go.get();
    return nullptr;
}

void SceneWorld::Tap(GameObject* element) {
    ASSERT_NE(element, nullptr);
    w.Tap(element->GetComponent<RectTransform>()->ScreenRect().center());
}

void SceneWorld::TapWhenShown(std::string_view name, GameObject* under) {
    ASSERT_TRUE(StepUntil([&] { return Shown(Find(name, under)); }, 5)) << name << " never came up";
    // Looks the object up again, since the wait keeps only a yes or no.
    Tap(Find(name, under));
}

RaceScreens AddRaceScreens(TestWorld& w) {
    RaceScreens out;
    // Fields first, then Awake: the screens manager finds the bars' labels when it wakes.
    World::BuildScope scope(w.world());
    out.gui = w.Create("GUIManager")->AddComponent<GUIManager>();
    out.screens = throwrace::BuildScreens(*out.gui);
    return out;
}

}  // namespace isle::test
