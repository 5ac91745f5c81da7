#include "content/bombdrive/DriverHabits.h"

namespace isle::bombdrive {

namespace {

// skill, reaction, wobble, reach, drift, mine sight, mine blind, wrong zone, release error, forget,
// minds the arc
constexpr DriverHabits kHabits[] = {
    {"expert"},
    {"casual", 0.4f, 0.12f, 0.8f, 1.5f, 10.f, 0.25f, 0.2f, 0.05f, 0.03f, 0.6f},
    {"novice", 0.8f, 0.2f, 0.65f, 2.5f, 12.f, 0.6f, 0.35f, 0.09f, 0.1f, 0.25f},
};

}  // namespace

const DriverHabits& HabitsFor(std::string_view skill) {
    for (const DriverHabits& h : kHabits)
        if (h.skill == skill) return h;
    return kHabits[0];
}

}  // namespace isle::bombdrive
