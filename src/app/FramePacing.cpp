#include "app/FramePacing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace isle {

namespace {

class SteadyClock final : public PacingClock {
public:
    double Now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    void Sleep(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

// Sleeps end late by up to a millisecond or two on a busy desktop; the last stretch is spun.
constexpr double kSpinMargin = 0.002;
// Further behind than this (a stall, a breakpoint, a dragged window) the schedule starts afresh
// instead of chasing the clock with a burst of unpaced frames.
constexpr double kGiveUpBehind = 0.25;
// The vertical-sync check: over this many frames the rate must stay below 1.2 times the target.
constexpr int kCheckFrames = 30;
constexpr double kTooFast = 1.2;

bool Near(double hz, double want) { return std::fabs(hz - want) <= 1.5; }

}  // namespace

PacingClock& SteadyPacingClock() {
    static SteadyClock clock;
    return clock;
}

FramePacer::FramePacer(PacingClock& clock, double targetFps) : clock_(clock), target_(targetFps > 0 ? targetFps : 60) {}

void FramePacer::Choose(double refreshHz, bool vsyncAllowed) {
    refreshHz_ = refreshHz;
    PacingMode want = PacingMode::Wait;
    if (vsyncAllowed && !fellBack_) {
        if (Near(refreshHz, target_)) want = PacingMode::VSync;
        else if (Near(refreshHz, 2 * target_)) want = PacingMode::VSyncEveryOther;
    }
    if (want == mode_) return;
    mode_ = want;
    next_ = -1;
    windowStart_ = -1;
}

void FramePacer::VSyncUnavailable() {
    fellBack_ = true;
    Choose(refreshHz_, false);
}

int FramePacer::SwapInterval() const {
    switch (mode_) {
        case PacingMode::VSync: return 1;
        case PacingMode::VSyncEveryOther: return 2;
        case PacingMode::Wait: return 0;
    }
    return 0;
}

void FramePacer::EndFrame() {
    const double step = 1.0 / target_;
    if (mode_ != PacingMode::Wait) {
        double now = clock_.Now();
        if (windowStart_ < 0) {
            windowStart_ = now;
            windowFrames_ = 0;
        } else if (++windowFrames_ == kCheckFrames) {
            double fps = windowFrames_ / std::max(now - windowStart_, 1e-9);
            double onSchedule = windowStart_ + windowFrames_ * step;
            windowStart_ = now;
            windowFrames_ = 0;
            if (fps > kTooFast * target_) {
                // The driver took the swap interval but does not wait for the display. The wait
                // takes over where the check began, so the frames run too fast are made up for.
                VSyncUnavailable();
                next_ = onSchedule - step;
            }
        }
    }
    if (mode_ == PacingMode::Wait) {
        double now = clock_.Now();
        next_ = next_ < 0 ? now + step : next_ + step;
        if (now - next_ > kGiveUpBehind) next_ = now;
        double sleep = next_ - now - kSpinMargin;
        if (sleep > 0) clock_.Sleep(sleep);
        while (clock_.Now() < next_) {
        }
    }
    double t = clock_.Now();
    if (first_ < 0) first_ = t;
    last_ = t;
    ++frames_;
}

double FramePacer::MeasuredFps() const {
    if (frames_ < 2 || last_ <= first_) return 0;
    return static_cast<double>(frames_ - 1) / (last_ - first_);
}

std::string FramePacer::Describe() const {
    char hz[32];
    if (refreshHz_ > 0) std::snprintf(hz, sizeof hz, "%g Hz", refreshHz_);
    else std::snprintf(hz, sizeof hz, "unknown refresh rate");
    switch (mode_) {
        case PacingMode::VSync: return std::string("vertical sync at ") + hz;
        case PacingMode::VSyncEveryOther: return std::string("every other refresh at ") + hz;
        case PacingMode::Wait:
            return std::string("paced by a wait (") + hz + (fellBack_ ? ", vertical sync not kept" : "") + ")";
    }
    return {};
}

}  // namespace isle
