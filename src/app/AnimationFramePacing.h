#pragma once
// A browser calls the page once per display refresh (60, 90, 120, 144 Hz...), while every game step
// is 1/60 s of game time. The page steps when a step is owed: one for every 1/60 s that passed. A
// little early counts (a 60 Hz display's callbacks jitter), and a slow device is not made to catch up.

#include <algorithm>

namespace isle {

class AnimationFramePacing {
public:
    // Called at every animation frame with the browser's clock; true when the game steps now.
    bool StepNow(double nowMs) {
        if (called_) owed_ = std::min(owed_ + (nowMs - last_), 2 * kFrameMs);
        called_ = true;
        last_ = nowMs;
        if (owed_ < kFrameMs - kEarlyMs) return false;
        owed_ = std::max(owed_ - kFrameMs, -kEarlyMs);
        return true;
    }

    static constexpr double kFrameMs = 1000.0 / 60.0;
    static constexpr double kEarlyMs = 4.0;

private:
    bool called_ = false;
    double last_ = 0;
    double owed_ = kFrameMs;  // the first frame steps
};

}  // namespace isle
