#include "game/core/ForceRenderRate.h"

#include <chrono>
#include <thread>

#include "engine/Screen.h"

namespace isle {

namespace {
// The wall clock, not the world's: pacing is about real time even when game time is fixed a frame.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void ForceRenderRate::Start() {
    QualitySettings::SetVSyncCount(0);
    Application::SetTargetFrameRate(9999);
    currentFrameTime = Now();
    StartRoutine(WaitForNextFrame());
}

Routine ForceRenderRate::WaitForNextFrame() {
    while (true) {
        co_await EndOfFrame();
        if (!(Rate > 0)) continue;  // no rate, no pacing (and no division by zero)
        currentFrameTime += 1.0 / Rate;
        double now = Now();
        // After a long stall the clock is not chased with a burst of unpaced frames.
        if (now - currentFrameTime > 1.0) currentFrameTime = now;
        double sleep = currentFrameTime - now - 0.01;
        if (sleep > 0) std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(sleep * 1000)));
        while (Now() < currentFrameTime) {
        }
        ++pacedFrames_;
    }
}

}  // namespace isle
