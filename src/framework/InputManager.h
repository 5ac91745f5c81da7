#pragma once
// The framework's input manager: the primary movement the game reads, taken from the on-screen
// joystick when the scene has one, else from the keyboard's axes.

#include "engine/Math.h"
#include "engine/GameObject.h"
#include "framework/Joystick.h"
#include "framework/SceneSingleton.h"

namespace isle {

class InputManager : public SceneSingleton<InputManager> {
public:
    Ref<Joystick> joystick;
    // The keyboard's "Horizontal" and "Vertical" axes count while the joystick is let go.
    bool keyboardFallback = false;

    // Each axis in [-1, 1].
    Vec2 PrimaryMovement() const;
    // The current scene's, or none (zero) without an input manager.
    static Vec2 Primary();
};

}  // namespace isle
