/*
 * Gives static access to the current world's clock. With no world, reads fall back to a default
 * TimeState or 0, while the two setters abort through World::Require; a negative scale or rate is
 * stored as 0.
 */
#include "engine/Time.h"

#include "engine/World.h"

namespace isle {

namespace {
const TimeState& State() {
    static const TimeState none;
    World* w = World::Current();
    return w ? w->time() : none;
}
}  // namespace

float Time::DeltaTime() { return State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { World::Require().time().timeScale = scale < 0 ? 0 : scale; }
double Time::GameTime() { return State().time; }
// Reads the clock at the call itself, so it moves on within a frame.
double Time::RealTime() {
    World* w = World::Current();
    return w ? w->RealClock() : 0.0;
}
int64_t Time::FrameCount() { return State().frameCount; }
int Time::CaptureFramerate() { return State().captureFramerate; }
void Time::SetCaptureFramerate(int fps) { World::Require().time().captureFramerate = fps < 0 ? 0 : fps; }

}  // namespace isle
