#pragma once
// The game's window: SDL2 with an OpenGL ES 3.0 context, portrait by default and resizable.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Input.h"

struct SDL_Window;

namespace isle {

struct WindowOptions {
    std::string title = "Isle Rush";
    int width = 540;
    int height = 1170;
};

class Window {
public:
    // Null, with the reason in `error`, when there is no display or no GL ES 3.0.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands this frame's SDL events to `input`. Returns false once the window was asked to close.
    bool PumpEvents(InputState& input);
    // Text typed since the last PumpEvents, UTF-8, for the input field being edited.
    const std::string& TypedText() const { return typed_; }
    // GL pixels, which may differ from window points on high-density displays.
    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }
    void Present();
    // Waits for the display's refresh at each Present; only asks the driver when it changes.
    void SetVSync(bool on) { SetSwapInterval(on ? 1 : 0); }
    // Present waits for `interval` refreshes (0: none). False when the driver refuses it.
    bool SetSwapInterval(int interval);
    // The refreshes a second of the display the window is on; 0 when it does not say.
    double RefreshRate() const;
    // Writes the frame drawn but not yet presented as a PNG.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;

private:
    Window() = default;
    void RefreshSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    bool closeRequested_ = false;
    int swapInterval_ = -1;
    bool swapAccepted_ = false;
    std::string typed_;
};

}  // namespace isle
