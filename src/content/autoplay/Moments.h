#pragma once
// Named moments of the race that a run can be pictured at: "start" (the start screen fully shown),
// "aim" (the player dragging, the arc drawn), "won" (the won screen fully shown).

#include <string>
#include <string_view>

namespace isle {
class World;
}

namespace isle::autoplay {

bool IsMoment(std::string_view name);
// "start, aim, won", for messages.
std::string MomentNames();

// Watches one moment frame by frame; it is reached once it has held for a few frames, so a
// picture shows it settled rather than its first frame.
class MomentWatch {
public:
    explicit MomentWatch(std::string moment) : moment_(std::move(moment)) {}
    // Call once a frame, after the frame ran; true on the frame the moment is reached.
    bool Step(World& world);
    const std::string& moment() const { return moment_; }

private:
    std::string moment_;
    int held_ = 0;
    bool done_ = false;
};

// Whether the moment holds in this frame.
bool MomentHolds(World& world, std::string_view moment);

}  // namespace isle::autoplay
