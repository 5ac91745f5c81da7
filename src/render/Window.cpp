/*
 * Owns an SDL window with its OpenGL ES context and carries the exchange of each frame. Open sets
 * up both; PumpEvents then drains SDL's queue into the InputState, the typed text and the close
 * flag, and Present shows what was drawn. The sizes read by PumpEvents serve both the pointer
 * mapping and SaveScreenshot. A count shared by all windows starts SDL's video with the first and
 * stops it with the last.
 */
#include "render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "render/Gl.h"
#include "render/Screenshot.h"
#include "render/SdlInput.h"

namespace isle {

namespace {
int g_openWindows = 0;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // Mouse events stay mouse events; touches arrive as touches and their mouse copies are ignored.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Only the first window starts SDL. On failure no Window exists yet, so the count stays
    // untouched.
    if (g_openWindows == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the display: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // Counted as soon as the object exists, because the destructor always counts down. The early
    // returns below destroy `w`, which undoes this and frees whatever was already made.
    ++g_openWindows;

    // SDL applies these attributes to windows and contexts made afterwards, so they must come
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval belongs to the current context, so this comes before SetVSync. RefreshSize
    // then makes the drawable size valid before the first PumpEvents.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->SetVSync(true);
    w->RefreshSize();
    return w;
}

// The context goes before its window. Either may be null when Open stopped halfway.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (--g_openWindows == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::RefreshSize() {
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
}

bool Window::PumpEvents(InputState& input) {
    RefreshSize();
    // Sizes are held at 1 or more because FromWindowPoint divides by the window's size.
    PointerMapping mapping{static_cast<float>(std::max(1, windowWidth_)), static_cast<float>(std::max(1, windowHeight_)),
                           static_cast<float>(std::max(1, drawableWidth_)),
                           static_cast<float>(std::max(1, drawableHeight_))};
    // Emptied at each call, so the text is from this call only; several text events in one call
    // are joined.
    typed_.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_TEXTINPUT) typed_ += e.text.text;
        // Nothing here clears the flag, so each later call returns false too. The rest of the
        // queue is still handled.
        if (e.type == SDL_QUIT) closeRequested_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // The mapping is rebuilt at once, so pointer events later in the same queue use the
            // new size.
            RefreshSize();
            mapping = {static_cast<float>(std::max(1, windowWidth_)), static_cast<float>(std::max(1, windowHeight_)),
                       static_cast<float>(std::max(1, drawableWidth_)), static_cast<float>(std::max(1, drawableHeight_))};
        }
        FeedSdlEvent(e, mapping, input);
    }
    return !closeRequested_;
}

bool Window::SetSwapInterval(int interval) {
#ifdef __EMSCRIPTEN__
    // In a browser every frame is an animation frame; an interval of 0 would move the loop to timers.
    if (interval < 1) interval = 1;
#endif
    // The stored interval starts at -1, so a first request for 0 or 1 reaches the driver. A
    // repeated request gets the last answer back, even if that was a refusal.
    if (interval == swapInterval_) return swapAccepted_;
    swapInterval_ = interval;
    // Where the driver has no vertical sync (a virtual display) it may refuse, or accept and not wait;
    // the shell's pacing copes with both.
    swapAccepted_ = SDL_GL_SetSwapInterval(interval) == 0;
    return swapAccepted_;
}

double Window::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

bool Window::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
    // Four bytes a pixel, with pack alignment 1 so that rows follow each other without padding.
    // glReadPixels fills them from the bottom row up, and WritePng receives them in that order.
    std::vector<uint8_t> pixels(static_cast<size_t>(drawableWidth_) * drawableHeight_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, drawableWidth_, drawableHeight_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        error = "cannot read the frame back from the GPU";
        return false;
    }
    return WritePng(file, drawableWidth_, drawableHeight_, pixels, error);
}

}  // namespace isle
