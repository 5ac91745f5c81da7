#pragma once
// Frame and game time of the current world.

#include <cstdint>

namespace isle {

struct TimeState {
    float deltaTime = 0;          // scaled; the physics step length while physics runs
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.f / 3.f;
    int captureFramerate = 0;     // > 0: every frame advances exactly 1 / rate
    double time = 0;              // game time
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;
    int64_t frameCount = 0;
    int64_t physicsStepCount = 0;
    bool inFixedStep = false;
};

// The current world's time, the way game code reads it.
struct Time {
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static double GameTime();
    static double RealTime();
    static int64_t FrameCount();
    static int CaptureFramerate();
    static void SetCaptureFramerate(int fps);
};

}  // namespace isle
