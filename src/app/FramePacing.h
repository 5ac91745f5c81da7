#pragma once
// Holds the windowed game to 60 frames a second whatever the display does. Game time moves a fixed
// 1/60 s a frame, so the frame rate is the game's speed: a 120 Hz display must not play it twice as
// fast, and a display without vertical sync must not let it run free.
//   60 Hz with vertical sync   -> wait for every refresh (swap interval 1)
//   120 Hz with vertical sync  -> wait for every other refresh (swap interval 2)
//   anything else              -> no vertical sync; a wait at the end of the frame: a sleep for most
//                                 of it, then a spin on the clock for the last moment
// Vertical sync that the driver accepts but does not keep (a virtual display) is noticed from the
// frame times and replaced by the wait.

#include <string>

namespace isle {

// Real time for the pacing; a test puts a fake one in its place.
class PacingClock {
public:
    virtual ~PacingClock() = default;
    virtual double Now() = 0;  // seconds, steady
    virtual void Sleep(double seconds) = 0;
};
PacingClock& SteadyPacingClock();

enum class PacingMode { VSync, VSyncEveryOther, Wait };

class FramePacer {
public:
    explicit FramePacer(PacingClock& clock, double targetFps = 60);

    // Picks the mode for a display refreshing `refreshHz` times a second (0 when unknown).
    // `vsyncAllowed` false (the scene turned vertical sync off, or the driver refused it) means Wait.
    void Choose(double refreshHz, bool vsyncAllowed);
    // The driver refused the swap interval asked for: Wait from now on.
    void VSyncUnavailable();
    // The swap interval the window should use for the current mode: 1, 2, or 0 for none.
    int SwapInterval() const;
    // Right after the frame was presented: waits in Wait mode; in the vertical-sync modes checks
    // that the refreshes really hold the rate, and falls back to Wait when they do not.
    void EndFrame();

    PacingMode mode() const { return mode_; }
    double targetFps() const { return target_; }
    double refreshHz() const { return refreshHz_; }
    long frames() const { return frames_; }
    // Frames a second over the frames paced so far (0 before the second frame).
    double MeasuredFps() const;
    // "vertical sync at 60 Hz", "every other refresh at 120 Hz", "paced by a wait (144 Hz)", ...
    std::string Describe() const;

private:
    PacingClock& clock_;
    double target_;
    double refreshHz_ = 0;
    PacingMode mode_ = PacingMode::Wait;
    bool fellBack_ = false;
    double next_ = -1;  // when the next frame may start, in Wait mode
    double first_ = -1, last_ = -1;
    long frames_ = 0;
    double windowStart_ = -1;  // the vertical-sync check's current stretch of frames
    int windowFrames_ = 0;
};

}  // namespace isle
