#pragma once
// SDL events into engine input. The pointer comes from the mouse and from touches, never from
// SDL's synthetic mouse events for a touch, or one tap would count twice.

#include <SDL2/SDL.h>

#include "engine/Input.h"

namespace isle {

// How window coordinates map onto the engine's screen: drawable pixels, origin bottom left.
struct PointerMapping {
    float windowWidth = 1, windowHeight = 1;      // SDL window points
    float drawableWidth = 1, drawableHeight = 1;  // GL pixels
};

// Feeds one event into `input`; returns true when the event was input.
bool FeedSdlEvent(const SDL_Event& event, const PointerMapping& mapping, InputState& input);

// The engine key for an SDL key, or Key::None.
Key KeyFromSdl(SDL_Keycode key);

}  // namespace isle
