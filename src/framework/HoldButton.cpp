#include "framework/HoldButton.h"

#include "engine/GameObject.h"
#include "engine/GuiSystem.h"
#include "engine/Input.h"

namespace isle {

bool HoldButton::Under(Vec2 screen) const {
    GameObject* top = world().GetSystem<GuiSystem>().RaycastTop(screen);
    // The topmost element under the finger is this button or one of its children (its label).
    return top && top->transform()->IsChildOf(transform());
}

void HoldButton::Press(int finger) {
    pressed_ = true;
    finger_ = finger;
    onPress.Invoke();
}

void HoldButton::Lift() {
    pressed_ = false;
    finger_ = -1;
    onRelease.Invoke();
}

void HoldButton::Update() {
    const int touches = Input::TouchCount();
    if (pressed_ && finger_ >= 0) {
        // Its own finger: the button lets go when that one lifts, whatever the others do.
        for (int i = 0; i < touches; ++i) {
            const Touch t = Input::GetTouch(i);
            if (t.fingerId != finger_) continue;
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) break;
            return;
        }
        Lift();
        return;
    }
    if (!pressed_ && interactable) {
        for (int i = 0; i < touches; ++i) {
            const Touch t = Input::GetTouch(i);
            if (t.phase != TouchPhase::Began || !Under(t.position)) continue;
            Press(t.fingerId);
            return;
        }
        // The mouse, where no finger is on the screen.
        if (touches == 0 && Input::PointerDown() && Under(Input::PointerPosition())) Press(-1);
    }
    if (pressed_ && !Input::PointerHeld() && !Input::PointerDown()) Lift();
}

void HoldButton::OnDisable() {
    if (pressed_) Lift();
}

}  // namespace isle
