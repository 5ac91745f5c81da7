/*
 * Turns SDL events, one at a time, into queued engine input. FeedSdlEvent sorts an event by type,
 * converts its position to drawable pixels counted from the bottom left, and queues it on the
 * given InputState; KeyFromSdl supplies the engine key for keyboard events. Nothing is kept
 * between calls, so the caller must pass a mapping that matches the window's current size. A false
 * return means the event was ignored.
 */
#include "render/SdlInput.h"

namespace isle {

namespace {

// Scales each axis from points to pixels, then flips y, because SDL counts it down from the top.
// In a 540 x 1170 window with a 1080 x 2340 drawable, (100, 200) becomes (200, 1940). The window
// sizes must not be zero; Window::PumpEvents keeps them at 1 or more.
Vec2 FromWindowPoint(const PointerMapping& m, float x, float y) {
    float sx = m.drawableWidth / m.windowWidth, sy = m.drawableHeight / m.windowHeight;
    return {x * sx, m.drawableHeight - y * sy};
}

// Touch coordinates are fractions of the window.
Vec2 FromTouch(const PointerMapping& m, float x, float y) {
    return {x * m.drawableWidth, (1.f - y) * m.drawableHeight};
}

// Keeps the low 31 bits of SDL's 64-bit id, so the result fits an int and is not negative. Down,
// motion and up all pass through here, so a finger keeps one id for its whole touch.
int FingerId(SDL_FingerID id) { return static_cast<int>(id & 0x7fffffff); }

}  // namespace

Key KeyFromSdl(SDL_Keycode k) {
    // These three ranges need the engine's letters, digits and function keys to be consecutive and
    // in SDL's order: SDLK_c is two past SDLK_a, so it becomes Key::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        default: return Key::None;
    }
}

bool FeedSdlEvent(const SDL_Event& e, const PointerMapping& m, InputState& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Only the left button acts as the pointer. SDL_TOUCH_MOUSEID marks a mouse event made
            // from a touch, which the finger cases below already handle.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            input.QueuePointerDown(FromWindowPoint(m, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            input.QueuePointerUp(FromWindowPoint(m, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            input.QueuePointerMove(FromWindowPoint(m, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // With a flipped wheel SDL reports the opposite sign, so it is turned back: a flipped
            // y of -1 is queued as 1.
            input.QueueWheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            return true;
        case SDL_FINGERDOWN:
            input.QueueTouch(FingerId(e.tfinger.fingerId), TouchPhase::Began, FromTouch(m, e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            input.QueueTouch(FingerId(e.tfinger.fingerId), TouchPhase::Moved, FromTouch(m, e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            input.QueueTouch(FingerId(e.tfinger.fingerId), TouchPhase::Ended, FromTouch(m, e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key repeats by our own clock (InputState::GetKeyPresses), the same on every
            // platform and in tests; the system's repeats would only say "down" again.
            if (e.key.repeat) return false;
            Key k = KeyFromSdl(e.key.keysym.sym);
            if (k == Key::None) return false;
            input.QueueKey(k, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_WINDOWEVENT:
            // Keys and buttons let go while another window has the focus never reach us: let them go
            // now, or a held arrow would keep steering.
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            // Only keys that read as held get a release, so idle keys see no stray "up".
            for (int k = 1; k < static_cast<int>(Key::Count); ++k)
                if (input.GetKey(static_cast<Key>(k))) input.QueueKey(static_cast<Key>(k), false);
            if (input.PointerHeld()) input.QueuePointerUp();
            return true;
        default: return false;
    }
}

}  // namespace isle
