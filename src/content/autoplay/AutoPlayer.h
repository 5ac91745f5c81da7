#pragma once
// Plays the race as a person would, through the same pointer input: it taps the screens' buttons
// once they have faded in, and for each throw presses, drags the cursor onto a standing enemy of
// the player's island (or onto the island's goal when none is left) and releases. How well it
// plays comes from the world's AutoplaySkill (expert when there is none). The same code runs in a
// window and headless.

#include <vector>

#include "content/autoplay/Taps.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace isle {
class Button;
class World;
class RagdollScript;
class ThrowController;
}  // namespace isle

namespace isle::throwrace {
class BossBrain;
}

namespace isle::autoplay {

class AutoPlayer : public Component {
public:
    // A person's pace: a look at a new screen before tapping, the drag, a steady moment before letting go.
    float tapDelay = 0.6f;
    int dragFrames = 12;
    int holdFrames = 6;
    float throwPause = 0.35f;
    // Throws at an island's enemies without one going down before it tries the goal instead.
    int patience = 8;
    // Against a boss: from when the weapon leaves the hand, the seconds it is in reach of the
    // boss's bat; a throw is only started when no swing is due then (unless the look slipped).
    float reachFrom = 0.25f;
    float reachTo = 1.75f;

    // What it would aim at now, in the world; false when there is nothing to aim at.
    bool ChooseTarget(Vec3& target) const;
    // Where the finger goes for the cursor to land on a world point; false when the point is behind the camera.
    static bool ScreenPointFor(Vec3 target, Vec2& screen);

    int taps() const { return taps_; }
    int throws() const { return throws_; }

    void Update() override;

private:
    enum class Phase { Idle, Tapping, Dragging, Holding, Resting };
    float slowness() const;
    ThrowController* PlayerThrower() const;
    bool CanThrow(const ThrowController& t) const;
    // The boss fighting on the player's island, or none.
    throwrace::BossBrain* BossHere() const;
    // Whether a throw started now would meet the boss's swing on its way.
    bool SwingInTheWay() const;

    Phase phase_ = Phase::Idle;
    int frames_ = 0;
    float waited_ = 0;
    ButtonTap tap_;
    Vec2 from_{0, 0};
    // This throw's slips, drawn when it starts: a wrong target, where the finger lands off the aim.
    bool wrong_ = false;
    bool rushes_ = false;  // this throw ignores the boss's bat
    int pick_ = 0;
    Vec2 scatter_{0, 0};
    float lookLeft_ = -1;  // seconds still to look before the next throw; -1: not drawn yet
    int missesHere_ = 0;     // throws since an enemy last went down on this island
    int downSeen_ = 0;       // the builder's count of fallen enemies at the last throw
    int bossLivesSeen_ = 0;  // the boss's lives at the last throw: a life lost counts as progress
    int sectionSeen_ = -1;
    int taps_ = 0;
    int throws_ = 0;
    mutable std::vector<RagdollScript*> enemies_;
};

}  // namespace isle::autoplay
