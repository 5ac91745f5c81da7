/*
 * Input arrives as queued events, and BeginFrame replays them in order into the state that game
 * code reads for that frame. It first clears the one-frame flags, then applies the queue, and last
 * works out key repeats and smoothed axes from the resulting key state. The static Input calls
 * forward to the current world's InputState.
 */
#include "engine/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

namespace isle {

void InputState::QueuePointerDown(Vec2 p) { queue_.push_back({Event::Down, p, Key::None, true, 0, {}, true}); }
void InputState::QueuePointerMove(Vec2 p) { queue_.push_back({Event::Move, p, Key::None, false, 0, {}, true}); }
void InputState::QueuePointerUp(Vec2 p) { queue_.push_back({Event::Up, p, Key::None, false, 0, {}, true}); }
// With hasPos false the release leaves the pointer at its last known position.
void InputState::QueuePointerUp() { queue_.push_back({Event::Up, {}, Key::None, false, 0, {}, false}); }
void InputState::QueueKey(Key key, bool down) { queue_.push_back({Event::KeyEv, {}, key, down, 0, {}, false}); }
// The step count travels in pos.x, where BeginFrame reads it back.
void InputState::QueueWheel(float steps) { queue_.push_back({Event::Wheel, {steps, 0}, Key::None, false, 0, {}, false}); }
void InputState::QueueTouch(int finger, TouchPhase phase, Vec2 p) {
    queue_.push_back({Event::TouchEv, p, Key::None, false, finger, phase, true});
}

namespace {
int AxisIndex(std::string_view name) {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    return -1;
}
}  // namespace

// The value stays in force across frames until it is set again; zero hands the axis back to the
// keys. Unknown names are ignored.
void InputState::SetVirtualAxis(std::string_view name, float value) {
    int i = AxisIndex(name);
    if (i >= 0) virtualAxes_[i] = std::clamp(value, -1.f, 1.f);
}

void InputState::BeginFrame(float dt) {
    pointerDown_ = pointerUp_ = false;
    wheel_ = 0;
    keysDown_.fill(false);
    keysUp_.fill(false);
    // A finished touch stays listed for the frame in which it ended, so game code can see the end,
    // and is dropped here one frame later. The others count as Stationary unless an event below
    // says otherwise.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) t.phase = TouchPhase::Stationary;

    for (const Event& e : queue_) {
        switch (e.kind) {
            case Event::Down:
                pointerDown_ = true;
                pointerHeld_ = true;
                pointerPosition_ = e.pos;
                break;
            case Event::Move: pointerPosition_ = e.pos; break;
            case Event::Wheel: wheel_ += e.pos.x; break;
            case Event::Up:
                if (pointerHeld_ || !pointerDown_) pointerUp_ = true;
                pointerHeld_ = false;
                if (e.hasPos) pointerPosition_ = e.pos;
                break;
            case Event::KeyEv: {
                int k = static_cast<int>(e.key);
                if (k <= 0 || k >= static_cast<int>(Key::Count)) break;
                // A down event for a key already held is not a new press. A key pressed and
                // released within one frame sets both flags though it ends up not held.
                if (e.down && !keys_[k]) keysDown_[k] = true;
                if (!e.down && keys_[k]) keysUp_[k] = true;
                keys_[k] = e.down;
                break;
            }
            case Event::TouchEv: {
                auto it = std::find_if(touches_.begin(), touches_.end(), [&](auto& t) { return t.fingerId == e.finger; });
                if (e.phase == TouchPhase::Began || it == touches_.end()) {
                    if (it == touches_.end()) {
                        touches_.push_back({e.finger, e.pos, TouchPhase::Began});
                    } else {
                        *it = {e.finger, e.pos, TouchPhase::Began};
                    }
                } else {
                    it->position = e.pos;
                    // Began outlasts moves queued in the same frame, so the start of a touch is
                    // not missed. An end or cancel does replace it: a tap that fits in one frame
                    // shows as Ended.
                    if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
                        it->phase = e.phase;
                }
                // The first finger down is also the primary pointer.
                if (e.phase == TouchPhase::Began && primaryFinger_ < 0) {
                    primaryFinger_ = e.finger;
                    pointerDown_ = pointerHeld_ = true;
                    pointerPosition_ = e.pos;
                } else if (e.finger == primaryFinger_) {
                    pointerPosition_ = e.pos;
                    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
                        pointerUp_ = true;
                        pointerHeld_ = false;
                        // Another finger still down does not take over the pointer; the next Began
                        // does.
                        primaryFinger_ = -1;
                    }
                }
                break;
            }
        }
    }
    queue_.clear();

    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        keyPresses_[k] = 0;
        // Tests the press flag, not the held state, so a tap shorter than a frame still counts as
        // one press.
        if (keysDown_[k]) {
            keyPresses_[k] = 1;
            heldFor_[k] = 0;
            nextRepeatAt_[k] = kKeyRepeatDelay;
        } else if (keys_[k]) {
            heldFor_[k] += dt;
            if (heldFor_[k] >= nextRepeatAt_[k]) {
                // The repeats due since the last one. Held for 0.62 s with the next due at 0.5,
                // floor(0.12 / 0.05) + 1 gives 3, and the next falls due at 0.65.
                const float due = std::floor((heldFor_[k] - nextRepeatAt_[k]) / kKeyRepeatInterval) + 1.f;
                if (due > static_cast<float>(kKeyRepeatMostPerFrame)) {
                    // A frame that stalled for seconds does not turn into a burst of edits: the
                    // repeats it spanned are dropped and the rhythm starts again from now.
                    keyPresses_[k] = kKeyRepeatMostPerFrame;
                    nextRepeatAt_[k] = heldFor_[k] + kKeyRepeatInterval;
                } else {
                    keyPresses_[k] = static_cast<int>(due);
                    nextRepeatAt_[k] += due * kKeyRepeatInterval;
                }
            }
        }
    }

    for (int i = 0; i < 2; ++i) {
        float raw = RawAxis(i);
        float& a = axes_[i];
        if (raw != 0 && a != 0 && (raw > 0) != (a > 0)) a = 0;  // snap through zero on reversal
        // At 3 units a second, going from rest to full takes a third of a second.
        a = math::MoveTowards(a, raw, 3.f * dt);
    }
}

// A non-zero virtual value wins outright. Otherwise opposite keys cancel out, and the clamp keeps
// D and Right together at 1 rather than 2.
float InputState::RawAxis(int which) const {
    if (virtualAxes_[which] != 0) return virtualAxes_[which];
    auto k = [&](Key key) { return keys_[static_cast<int>(key)] ? 1.f : 0.f; };
    if (which == 0) return std::clamp(k(Key::D) + k(Key::Right) - k(Key::A) - k(Key::Left), -1.f, 1.f);
    return std::clamp(k(Key::W) + k(Key::Up) - k(Key::S) - k(Key::Down), -1.f, 1.f);
}

float InputState::GetAxis(std::string_view name) const {
    if (name == "Mouse ScrollWheel") return wheel_;
    int i = AxisIndex(name);
    return i < 0 ? 0.f : axes_[i];
}

// Read from the key and virtual values at the time of the call, so a virtual axis set mid-frame
// shows here at once, while GetAxis follows from the next BeginFrame.
float InputState::GetAxisRaw(std::string_view name) const {
    if (name == "Mouse ScrollWheel") return wheel_;
    int i = AxisIndex(name);
    return i < 0 ? 0.f : RawAxis(i);
}

bool InputState::AnyKeyDown() const {
    return std::any_of(keysDown_.begin(), keysDown_.end(), [](bool b) { return b; });
}

namespace {
// With no current world, reads fall back to an idle state: nothing pressed, no touches, axes at
// zero.
const InputState& State() {
    static const InputState none;
    World* w = World::Current();
    return w ? w->input() : none;
}
}  // namespace

bool Input::PointerDown() { return State().PointerDown(); }
bool Input::PointerUp() { return State().PointerUp(); }
bool Input::PointerHeld() { return State().PointerHeld(); }
Vec2 Input::PointerPosition() { return State().PointerPosition(); }
bool Input::GetKey(Key k) { return State().GetKey(k); }
bool Input::GetKeyDown(Key k) { return State().GetKeyDown(k); }
bool Input::GetKeyUp(Key k) { return State().GetKeyUp(k); }
float Input::GetAxis(std::string_view name) { return State().GetAxis(name); }
float Input::GetAxisRaw(std::string_view name) { return State().GetAxisRaw(name); }
int Input::TouchCount() { return State().TouchCount(); }
// An index out of range gives a default Touch, whose phase is Began, so callers should go by
// TouchCount and not by the phase.
Touch Input::GetTouch(int i) {
    const InputState& s = State();
    return i >= 0 && i < s.TouchCount() ? s.GetTouch(i) : Touch{};
}

}  // namespace isle
