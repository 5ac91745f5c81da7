#pragma once
// How well the game plays itself. Every skill plays through the same pointer input; the weaker
// ones miss the way a finger does (a scatter around what they mean to hit), take a moment to look
// before each action, and now and then go for the wrong thing. A skill draws from its own random
// numbers, seeded from the run's seed, so it never moves the level's layout or the opponents.

#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace isle::autoplay {

struct SkillProfile {
    std::string_view name;
    // Standard deviation of where the finger lets go around its aim, in screen heights.
    float aimSpread = 0;
    // Seconds spent looking before each throw or move, and how much that varies (uniform, ±).
    float reaction = 0;
    float reactionJitter = 0;
    // Chance that an action goes at something other than the best choice.
    float wrongChoice = 0;
    // How much slower than the expert it drags and taps.
    float slowness = 1;
    // false: it only taps the buttons and leaves the play to the opponents, to time their race alone.
    bool plays = true;
};

// The known skills, strongest first: expert, casual, novice; then idle, which only taps the buttons.
const SkillProfile* FindSkillProfile(std::string_view name);
std::string SkillNames();

// The run's skill, a system of the world; an autoplayer reads it when it starts.
class AutoplaySkill : public WorldSystem {
public:
    explicit AutoplaySkill(World& world);

    // Takes the named profile and seeds the skill's own numbers from the run's seed (unknown names
    // keep the current profile; the shell checks names first).
    void Use(std::string_view name, uint64_t runSeed);
    const SkillProfile& profile() const { return profile_; }
    bool expert() const { return profile_.aimSpread == 0 && profile_.reaction == 0 && profile_.wrongChoice == 0; }

    // A finger's miss: a screen offset drawn around zero with the profile's spread.
    Vec2 AimScatter(float screenHeight);
    // Seconds to look before the next action.
    float ReactionTime();
    // Whether this action goes at the wrong thing.
    bool ChoosesWrong();
    // A whole number in [0, count), for picking the wrong thing.
    int Pick(int count);

private:
    SkillProfile profile_;
    RandomSource random_;
};

// How much slower than the expert the world's skill drags and taps (1 with no skill set).
float Slowness(const World& world);

}  // namespace isle::autoplay
