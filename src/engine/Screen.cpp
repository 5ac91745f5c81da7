/*
 * Passes static calls on to the DisplaySettings of the current world, looked up afresh each time,
 * so no value outlives its world. A resolution request changes the stored size at once and also
 * waits in a queue, from which TakeResolutionRequest hands out the oldest. SetWindowSize writes a
 * size without queueing anything, so reporting the window's size cannot cause another request.
 */
#include "engine/Screen.h"

#include <string>

#include "engine/Console.h"

namespace isle {

namespace {
// Needs a current world; the facades have no defaults of their own to fall back on.
DisplaySettings& D() { return World::Require().GetSystem<DisplaySettings>(); }
}  // namespace

bool DisplaySettings::RequestResolution(int w, int h, FullScreenMode mode) {
    // A refused size leaves both the stored values and the queue as they were.
    if (w < 1 || h < 1) {
        Debug::LogWarning("Screen.SetResolution: ignored a size of " + std::to_string(w) + " x " +
                                     std::to_string(h));
        return false;
    }
    width = w;
    height = h;
    fullScreenMode = mode;
    resolutionRequests.push_back({w, h, mode});
    return true;
}

std::optional<ResolutionRequest> DisplaySettings::TakeResolutionRequest() {
    if (resolutionRequests.empty()) return std::nullopt;
    // Copied before the erase, since a reference to the front would be invalid after it.
    ResolutionRequest r = resolutionRequests.front();
    resolutionRequests.erase(resolutionRequests.begin());
    return r;
}

void DisplaySettings::SetWindowSize(int w, int h) {
    // The last usable size stays when either side is below 1.
    if (w < 1 || h < 1) return;
    width = w;
    height = h;
}

int Screen::Width() { return D().width; }
int Screen::Height() { return D().height; }
void Screen::SetResolution(int width, int height, FullScreenMode mode) { D().RequestResolution(width, height, mode); }
FullScreenMode Screen::fullScreenMode() { return D().fullScreenMode; }
// Changes the stored mode only; no resolution request is queued.
void Screen::SetFullScreenMode(FullScreenMode mode) { D().fullScreenMode = mode; }
float Screen::dpi() { return D().dpi; }

int QualitySettings::vSyncCount() { return D().vSyncCount; }
// Held between 0 and 4: -1 becomes 0 and 7 becomes 4.
void QualitySettings::SetVSyncCount(int count) { D().vSyncCount = count < 0 ? 0 : (count > 4 ? 4 : count); }
float QualitySettings::shadowDistance() { return D().shadowDistance; }
void QualitySettings::SetShadowDistance(float distance) { D().shadowDistance = distance < 0 ? 0 : distance; }
int QualitySettings::maxQueuedFrames() { return D().maxQueuedFrames; }
void QualitySettings::SetMaxQueuedFrames(int frames) { D().maxQueuedFrames = frames; }

int Application::targetFrameRate() { return D().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { D().targetFrameRate = fps; }
void Application::Quit() { World::Require().quitRequested = true; }

int SystemInfo::graphicsMemorySize() { return D().graphicsMemorySize; }
void SystemInfo::SetGraphicsMemorySize(int megabytes) { D().graphicsMemorySize = megabytes; }

bool RenderSettings::fog() { return D().fog; }
void RenderSettings::SetFog(bool on) { D().fog = on; }
Color RenderSettings::fogColor() { return D().fogColor; }
void RenderSettings::SetFogColor(const Color& c) { D().fogColor = c; }
float RenderSettings::fogDensity() { return D().fogDensity; }
void RenderSettings::SetFogDensity(float d) { D().fogDensity = d < 0 ? 0 : d; }
Color RenderSettings::ambientLight() { return D().ambientLight; }
void RenderSettings::SetAmbientLight(const Color& c) { D().ambientLight = c; }

}  // namespace isle
