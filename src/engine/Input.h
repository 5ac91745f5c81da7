#pragma once
// Pointer, touch, key and axis input of one frame. Fed by the window or by tests; positions are
// screen pixels with the origin at the bottom left and y up.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace isle {

enum class Key : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Delete, Home, End,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    InputState() { queue_.reserve(32); }  // a frame's worth of taps and keys, fed in play
    // What the window or a test feeds in; applied at the start of the next frame.
    void QueuePointerDown(Vec2 position);
    void QueuePointerMove(Vec2 position);
    void QueuePointerUp(Vec2 position);
    void QueuePointerUp();
    void QueueKey(Key key, bool down);
    // The mouse wheel turned by `steps` notches (up positive); read this frame as "Mouse ScrollWheel".
    void QueueWheel(float steps);
    void QueueTouch(int fingerId, TouchPhase phase, Vec2 position);
    // An axis value set from outside (an on-screen joystick); overrides the keys while not zero.
    void SetVirtualAxis(std::string_view name, float value);

    // Frame step 1: turns the queue into this frame's state.
    void BeginFrame(float unscaledDeltaTime);

    bool PointerDown() const { return pointerDown_; }
    bool PointerUp() const { return pointerUp_; }
    bool PointerHeld() const { return pointerHeld_; }
    Vec2 PointerPosition() const { return pointerPosition_; }
    bool GetKey(Key k) const { return keys_[static_cast<int>(k)]; }
    bool GetKeyDown(Key k) const { return keysDown_[static_cast<int>(k)]; }
    bool GetKeyUp(Key k) const { return keysUp_[static_cast<int>(k)]; }
    bool AnyKeyDown() const;
    // How many times a held key acts this frame, as in a text field: once on the frame it goes
    // down, then, after it has been held kKeyRepeatDelay, once every kKeyRepeatInterval (up to
    // kKeyRepeatMostPerFrame in a long frame). Counted in real time, so a paused game repeats too.
    int GetKeyPresses(Key k) const { return keyPresses_[static_cast<int>(k)]; }
    static constexpr float kKeyRepeatDelay = 0.5f;
    static constexpr float kKeyRepeatInterval = 0.05f;
    static constexpr int kKeyRepeatMostPerFrame = 3;
    // "Horizontal" (A/D, left/right) and "Vertical" (S/W, down/up); smoothed towards the raw value.
    // "Mouse ScrollWheel" is the wheel's turn this frame, raw or not.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[i]; }

private:
    struct Event {
        enum Kind { Down, Move, Up, KeyEv, TouchEv, Wheel } kind;
        Vec2 pos;
        Key key;
        bool down;
        int finger;
        TouchPhase phase;
        bool hasPos;
    };
    float RawAxis(int which) const;

    std::vector<Event> queue_;
    std::vector<Touch> touches_;
    bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
    Vec2 pointerPosition_{0, 0};
    int primaryFinger_ = -1;
    std::array<bool, static_cast<int>(Key::Count)> keys_{}, keysDown_{}, keysUp_{};
    std::array<int, static_cast<int>(Key::Count)> keyPresses_{};
    std::array<float, static_cast<int>(Key::Count)> heldFor_{}, nextRepeatAt_{};  // real seconds
    std::array<float, 2> axes_{};         // smoothed Horizontal, Vertical
    std::array<float, 2> virtualAxes_{};  // joystick values
    float wheel_ = 0;                     // notches this frame
};

// The current world's input, the way game code reads it.
struct Input {
    static bool PointerDown();
    static bool PointerUp();
    static bool PointerHeld();
    static Vec2 PointerPosition();
    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static int TouchCount();
    static Touch GetTouch(int i);
};

}  // namespace isle
