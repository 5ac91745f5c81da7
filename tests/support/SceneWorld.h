#pragma once
// A built-in scene in the test world, played through its screens as a player would: steps until a
// screen has faded in, taps a button where it sits on the screen. And the race's screens on their
// own, for tests that build a level flow of their own: one set-up for every test, the game's.

#include <functional>
#include <string_view>

#include "content/throwrace/Screens.h"
#include "support/TestWorld.h"

namespace isle {
class GUIManager;
}

namespace isle::test {

class SceneWorld {
public:
    // Builds the scene as the game does; with `autoplay`, its autoplayer plays it.
    explicit SceneWorld(std::string_view scene, TestWorldOptions options = {}, bool autoplay = false);

    TestWorld w;

    bool StepUntil(const std::function<bool()>& done, float seconds);
    // On, and faded in all the way (its own and its parents' canvas groups).
    static bool Shown(GameObject* go);
    // The object called `name` under `under` (anywhere in the scene when null), inactive ones too.
    GameObject* Find(std::string_view name, GameObject* under = nullptr);
    // Taps the middle of the element on the screen.
    void Tap(GameObject* element);
    // Waits until the element's screen has faded in, then taps it; fails the test when it never does.
    void TapWhenShown(std::string_view name, GameObject* under = nullptr);
};

// The screens manager with the race's own screens and display, as the race builds them.
struct RaceScreens {
    GUIManager* gui = nullptr;
    throwrace::Screens screens;
};
RaceScreens AddRaceScreens(TestWorld& w);

}  // namespace isle::test
