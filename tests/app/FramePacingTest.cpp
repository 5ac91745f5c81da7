// The window's frame pacing, run against a fake clock and a fake display: whatever the display,
// the game gets 60 frames a second, which at 1/60 s of game time a frame is the headless speed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/FramePacing.h"

namespace isle {
namespace {

// Time that moves only when the game works, sleeps, reads the clock or waits for the display.
struct FakeDisplay final : PacingClock {
    double hz = 60;      // refreshes a second; 0: the display does not say
    bool keepsSync = true;  // false: the driver takes a swap interval and does not wait
    double t = 1000;
    double lastFlip = -1;

    double Now() override { return t += 1e-6; }
    void Sleep(double seconds) override { t += seconds + 0.0004; }  // sleeps end a little late
    void Work(double seconds) { t += seconds; }
    // Shows the frame: with a swap interval n, at the first refresh n refreshes after the last one.
    void Present(int interval) {
        if (!keepsSync || interval == 0 || hz <= 0) return;
        double period = 1.0 / hz;
        double earliest = lastFlip < 0 ? t : std::max(t, lastFlip + interval * period - 1e-9);
        t = lastFlip = std::ceil(earliest / period - 1e-9) * period;
    }
};

struct PacedRun {
    double fps;
    PacingMode mode;
};

// Ten seconds of play at 4 ms of work a frame, one frame of them a 40 ms stall.
PacedRun PlayTenSeconds(FakeDisplay& display) {
    FramePacer pacer(display, 60);
    pacer.Choose(display.hz, true);
    const double start = display.t;
    long frames = 0;
    while (display.t - start < 10.0) {
        display.Work(frames == 100 ? 0.040 : 0.004);
        display.Present(pacer.SwapInterval());
        pacer.EndFrame();
        ++frames;
    }
    return {frames / (display.t - start), pacer.mode()};
}

TEST(FramePacing, SixtyFramesASecondOnEveryDisplay) {
    struct Case {
        const char* display;
        double hz;
        bool keepsSync;
        PacingMode mode;
    };
    for (const Case& c : {Case{"60 Hz", 60, true, PacingMode::VSync},
                          Case{"120 Hz", 120, true, PacingMode::VSyncEveryOther},
                          Case{"144 Hz", 144, true, PacingMode::Wait},
                          Case{"no vertical sync at 60 Hz", 60, false, PacingMode::Wait},
                          Case{"no vertical sync, no refresh rate", 0, false, PacingMode::Wait}}) {
        FakeDisplay display;
        display.hz = c.hz;
        display.keepsSync = c.keepsSync;
        PacedRun run = PlayTenSeconds(display);
        EXPECT_NEAR(run.fps, 60.0, 0.5) << c.display;
        EXPECT_EQ(run.mode, c.mode) << c.display;
    }
}

TEST(FramePacing, AWaitCatchesUpAfterASlowFrameButNotAfterAStall) {
    FakeDisplay display;
    display.hz = 0;
    display.keepsSync = false;
    FramePacer pacer(display, 60);
    pacer.Choose(0, true);
    auto frame = [&](double work) {
        display.Work(work);
        pacer.EndFrame();
    };
    for (int i = 0; i < 60; ++i) frame(0.004);
    // One 50 ms frame: the next frames start at once until the schedule is met again.
    frame(0.050);
    double before = display.t;
    frame(0.004);
    EXPECT_LT(display.t - before, 0.010);
    for (int i = 0; i < 10; ++i) frame(0.004);
    before = display.t;
    frame(0.004);
    EXPECT_NEAR(display.t - before, 1.0 / 60, 0.001);
    // A two-second stall (a dragged window) starts the schedule afresh: no burst of frames after it.
    frame(2.0);
    before = display.t;
    frame(0.004);
    EXPECT_NEAR(display.t - before, 1.0 / 60, 0.001);
}

TEST(FramePacing, TheSceneOrTheDriverTurningVerticalSyncOffMeansAWait) {
    FakeDisplay display;
    FramePacer pacer(display, 60);
    pacer.Choose(60, false);
    EXPECT_EQ(pacer.SwapInterval(), 0);
    pacer.Choose(60, true);
    EXPECT_EQ(pacer.SwapInterval(), 1);
    pacer.VSyncUnavailable();
    pacer.Choose(60, true);
    EXPECT_EQ(pacer.SwapInterval(), 0);
    EXPECT_EQ(pacer.Describe(), "paced by a wait (60 Hz, vertical sync not kept)");
}

}  // namespace
}  // namespace isle
