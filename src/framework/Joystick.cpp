#include "framework/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/GuiSystem.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"

namespace isle {

Vec2 Joystick::AxesFor(Vec2 offset, float radius, float deadZone) {
    if (radius <= 0) return {0, 0};
    Vec2 d = offset / radius;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length > 1) d /= length;
    if (length < deadZone) return {0, 0};
    return {std::clamp(d.x, -1.f, 1.f), std::clamp(d.y, -1.f, 1.f)};
}

void Joystick::Start() {
    if (background) restBase_ = background->anchoredPosition;
}

void Joystick::OnDisable() { Let(); }

void Joystick::Let() {
    held_ = false;
    direction_ = {0, 0};
    if (background) background->anchoredPosition = restBase_;
    if (handle) handle->anchoredPosition = {0, 0};
}

void Joystick::Update() {
    auto* area = GetComponent<RectTransform>();
    if (!area || !background) return;
    const Vec2 pointer = Input::PointerPosition();
    // A press on a button over the stick's area (a screen's) is the button's.
    if (Input::PointerDown() && area->ScreenRect().Contains(pointer) && !EventSystem::IsPointerOverControl()) {
        held_ = true;
        if (followTouch) {
            // Anchored positions are in layout units; the frame says how many pixels one is.
            const RectTransform::Frame frame = background->ComputeFrame();
            const Vec2 scale = {std::max(frame.scale.x, 1e-6f), std::max(frame.scale.y, 1e-6f)};
            const Vec2 at = background->ScreenPosition();
            background->anchoredPosition += (pointer - at) / scale;
        }
    }
    if (!held_) return;
    if (!Input::PointerHeld() && !Input::PointerDown()) {
        Let();
        return;
    }
    const RectTransform::Frame frame = background->ComputeFrame();
    const float radius = frame.rect.width * 0.5f * handleRange;
    const Vec2 offset = pointer - background->ScreenPosition();
    direction_ = AxesFor(offset, radius, deadZone);
    if (handle) {
        Vec2 knob = offset;
        const float length = std::sqrt(knob.x * knob.x + knob.y * knob.y);
        if (length > radius && length > 0) knob *= radius / length;
        const float s = std::max(frame.scale.x, 1e-6f);
        handle->anchoredPosition = knob / s;
    }
}

}  // namespace isle
