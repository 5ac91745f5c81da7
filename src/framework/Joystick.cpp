/*
 * Turns a press inside the touch area into a direction and moves the base and knob to match.
 * Update drives it: a press is claimed by finger id or as the mouse, Grab brings the base under
 * it, Follow recomputes the direction each frame, and Let resets the stick on release or disable.
 * finger_ and held_ together tell the states apart: finger_ at 0 or above is a touch, held_ with
 * finger_ at -1 is the mouse, and neither is idle.
 */
#include "framework/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/GuiSystem.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "framework/HoldButton.h"

namespace isle {

// With radius 100 and dead zone 0.15, an offset of (30, 40) reads as (0.3, 0.4), (300, 400) is
// shortened to (0.6, 0.8), and (6, 8), only 0.1 long, reads as zero. Values past the dead zone are
// not rescaled, so the reading starts at about 0.15 rather than at 0.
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
    finger_ = -1;
    direction_ = {0, 0};
    if (background) background->anchoredPosition = restBase_;
    if (handle) handle->anchoredPosition = {0, 0};
}

namespace {
// A press on a button over the stick's area (a screen's, or a held one such as a jump button) is
// the button's.
bool OverControl(Vec2 at) {
    const GuiSystem& gui = World::Require().GetSystem<GuiSystem>();
    // A button whose effective alpha is under 0.99 leaves the press to the stick.
    if (Button* b = gui.ButtonAt(at); b && CanvasGroup::EffectiveAlpha(b->gameObject()) >= 0.99f) return true;
    GameObject* top = gui.RaycastTop(at);
    // The element hit may be a child of the hold button, such as its label, so the parents are
    // searched too.
    for (Transform* t = top ? top->transform() : nullptr; t; t = t->Parent())
        if (auto* hold = t->gameObject()->GetComponent<HoldButton>(); hold && hold->isActiveAndEnabled() && hold->interactable)
            return true;
    return false;
}
}  // namespace

void Joystick::Grab(Vec2 at) {
    held_ = true;
    if (!followTouch) return;
    // Anchored positions are in layout units; the frame says how many pixels one is.
    const RectTransform::Frame frame = background->ComputeFrame();
    // The floor keeps a zero scale from dividing by zero.
    const Vec2 scale = {std::max(frame.scale.x, 1e-6f), std::max(frame.scale.y, 1e-6f)};
    background->anchoredPosition += (at - background->ScreenPosition()) / scale;
}

void Joystick::Follow(Vec2 at) {
    const RectTransform::Frame frame = background->ComputeFrame();
    const float radius = frame.rect.width * 0.5f * handleRange;
    const Vec2 offset = at - background->ScreenPosition();
    direction_ = AxesFor(offset, radius, deadZone);
    if (handle) {
        Vec2 knob = offset;
        const float length = std::sqrt(knob.x * knob.x + knob.y * knob.y);
        if (length > radius && length > 0) knob *= radius / length;
        const float s = std::max(frame.scale.x, 1e-6f);
        handle->anchoredPosition = knob / s;
    }
}

void Joystick::Update() {
    auto* area = GetComponent<RectTransform>();
    if (!area || !background) return;
    const Rect rect = area->ScreenRect();
    const int touches = Input::TouchCount();
    if (finger_ >= 0) {
        // Its own finger, wherever it has gone; the stick lets go when that finger lifts.
        for (int i = 0; i < touches; ++i) {
            const Touch t = Input::GetTouch(i);
            if (t.fingerId != finger_) continue;
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) break;
            Follow(t.position);
            return;
        }
        Let();
        return;
    }
    if (!held_) {
        for (int i = 0; i < touches; ++i) {
            const Touch t = Input::GetTouch(i);
            // Only a touch that begins here counts, so a finger sliding in from elsewhere does not
            // take the stick.
            if (t.phase != TouchPhase::Began || !rect.Contains(t.position) || OverControl(t.position)) continue;
            finger_ = t.fingerId;
            Grab(t.position);
            Follow(t.position);
            return;
        }
        // The mouse, where no finger is on the screen.
        const Vec2 pointer = Input::PointerPosition();
        if (touches > 0 || !Input::PointerDown() || !rect.Contains(pointer) || OverControl(pointer)) return;
        Grab(pointer);
    }
    // A mouse press grabbed just above falls through to here; PointerDown is tested as well so
    // that its first frame is not taken for a release.
    if (!Input::PointerHeld() && !Input::PointerDown()) {
        Let();
        return;
    }
    Follow(Input::PointerPosition());
}

}  // namespace isle
