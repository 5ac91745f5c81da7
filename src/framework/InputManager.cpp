/*
 * Answers each movement query afresh, trying a held joystick first, then the keyboard axes if
 * keyboardFallback is set, and otherwise giving zero.
 */
#include "framework/InputManager.h"

#include "engine/Input.h"

namespace isle {

Vec2 InputManager::PrimaryMovement() const {
    if (joystick && joystick->IsHeld()) return joystick->Direction();
    if (keyboardFallback) return {Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
    return {0, 0};
}

Vec2 InputManager::Primary() {
    const InputManager* m = Instance();
    return m ? m->PrimaryMovement() : Vec2{0, 0};
}

}  // namespace isle
