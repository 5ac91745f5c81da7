#pragma once
// The screen, the quality settings and the frame-rate target the game manager sets, and what the
// device reports. The values belong to the world (a DisplaySettings system), so a fresh world
// starts from the defaults; the app shell copies the window's size in and applies requests.

#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"

namespace isle {

enum class FullScreenMode { ExclusiveFullScreen, FullScreenWindow, MaximizedWindow, Windowed };

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct ResolutionRequest {
    int width = 0;
    int height = 0;
    FullScreenMode mode = FullScreenMode::FullScreenWindow;
};

class DisplaySettings : public WorldSystem {
public:
    explicit DisplaySettings(World& w) : WorldSystem(w) {}

    // Screen
    int width = 1080;
    int height = 2340;
    FullScreenMode fullScreenMode = FullScreenMode::FullScreenWindow;
    float dpi = 420;
    // Requests not yet taken by the app shell, oldest first.
    std::vector<ResolutionRequest> resolutionRequests;

    // Quality and frame rate
    int vSyncCount = 1;
    float shadowDistance = 150;
    int maxQueuedFrames = 2;
    int targetFrameRate = -1;  // the platform's default

    // Device
    int graphicsMemorySize = 2048;  // megabytes

    // Scene lighting and fog
    bool fog = false;
    Color fogColor = Color::FromBytes(128, 128, 128);
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientLight = Color::FromBytes(54, 58, 66);
    Vec3 lightDirection{-0.3f, -1.f, 0.4f};  // the sun, pointing where it shines
    Color lightColor = Color::FromBytes(255, 244, 214);

    // Applies a request now and keeps it for the window; false (and a warning) for a size below 1.
    bool RequestResolution(int w, int h, FullScreenMode mode);
    // For the app shell: the oldest request not yet applied to the window.
    std::optional<ResolutionRequest> TakeResolutionRequest();
    // For the app shell: the window's real size in pixels.
    void SetWindowSize(int w, int h);
};

// Facades on the current world, the way game code reads and sets them.
struct Screen {
    static int Width();
    static int Height();
    static void SetResolution(int width, int height, FullScreenMode mode);
    static FullScreenMode fullScreenMode();
    static void SetFullScreenMode(FullScreenMode mode);
    static float dpi();
};

struct QualitySettings {
    static int vSyncCount();
    static void SetVSyncCount(int count);
    static float shadowDistance();
    static void SetShadowDistance(float distance);
    static int maxQueuedFrames();
    static void SetMaxQueuedFrames(int frames);
};

struct Application {
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static void Quit();  // the app shell stops after this frame
};

struct SystemInfo {
    static int graphicsMemorySize();
    static void SetGraphicsMemorySize(int megabytes);  // tests and the app shell
};

struct RenderSettings {
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(const Color& c);
    static float fogDensity();
    static void SetFogDensity(float d);
    static Color ambientLight();
    static void SetAmbientLight(const Color& c);
};

}  // namespace isle
