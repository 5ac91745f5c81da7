#include "framework/HoldButton.h"

#include "engine/GameObject.h"
#include "engine/GuiSystem.h"
#include "engine/Input.h"

namespace isle {

void HoldButton::Update() {
    if (Input::PointerDown() && interactable && !pressed_) {
        GameObject* top = world().GetSystem<GuiSystem>().RaycastTop(Input::PointerPosition());
        // The topmost element under the finger is this button or one of its children (its label).
        if (top && top->transform()->IsChildOf(transform())) {
            pressed_ = true;
            onPress.Invoke();
        }
    }
    if (pressed_ && !Input::PointerHeld() && !Input::PointerDown()) {
        pressed_ = false;
        onRelease.Invoke();
    }
}

void HoldButton::OnDisable() {
    if (!pressed_) return;
    pressed_ = false;
    onRelease.Invoke();
}

}  // namespace isle
