#pragma once
// Plays the crowd run as a person would, through the pointer: it taps the screens' buttons once
// they have faded in, and in play keeps a finger ahead of the leader, dragging it towards free bots
// and smaller crowds and away from bigger ones. How well it plays comes from the world's
// AutoplaySkill (expert when there is none). A weaker player reads the field only now and then
// (its reaction time), so it goes on after a bot already taken and notices a bigger crowd late;
// its finger wobbles round where it means to drag and settles back; and now and then it misjudges
// which bot is nearest. The same code runs in a window and headless.

#include <vector>

#include "content/autoplay/Taps.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "content/SceneRegistry.h"

namespace isle {
class AgentMove;
class Button;
class GameObject;
}  // namespace isle

namespace isle::autoplay {
class AutoplaySkill;
}  // namespace isle::autoplay

namespace isle::crowdrun {

class CrowdAutoPlayer : public Component {
public:
    float tapDelay = 0.6f;
    float lookAhead = 3;     // how far ahead of the leader the finger leads it
    float fearRadius = 7;    // bigger crowds closer than this are run from
    float regrip = 4;        // seconds between lifting the finger and putting it down again
    float steady = 0.5f;     // seconds a wobble of the finger takes to settle back
    float regripLook = 0.3f; // share of a look spent putting the finger back after lifting it

    // Where the best choice leads the player now; false when there is nothing to do.
    bool ChooseHeading(Vec3& heading) const;
    int taps() const { return taps_; }

    void Update() override;

private:
    // What the player has made of the field at its last look: run from bigger crowds that way, or
    // go after that bot.
    struct Plan {
        Vec3 away{0, 0, 0};
        Ref<AgentMove> bot;
    };

    // Reads the field as the skill does: the best choice, or now and then one of the next-nearest bots.
    bool ReadField(Plan& plan, autoplay::AutoplaySkill* skill) const;
    bool Wanted(AgentMove* bot, GameObject* player, int mine) const;

    bool pressed_ = false;
    bool started_ = false;     // the first grip of a level has been made
    float pause_ = -1;         // seconds before the finger goes down; -1: not drawn yet
    float nextLook_ = 0;       // seconds to the next reading of the field
    Plan plan_;
    Vec3 heading_{0, 0, 0};    // where the finger leads now
    Vec2 wobble_{0, 0};        // the finger's miss, on screen
    autoplay::ButtonTap tap_;
    float held_ = 0;
    int taps_ = 0;
    // Room for the largest field (the last level's bots and drops), so a look in play grows nothing.
    mutable std::vector<AgentMove*> bots_ = Room<AgentMove*>(256);
    mutable std::vector<GameObject*> rivals_ = Room<GameObject*>(16);
    template <class T> static std::vector<T> Room(size_t n) {
        std::vector<T> v;
        v.reserve(n);
        return v;
    }
};

void AddCrowdAutoPlayer(World& world);
// "start", "crowds" (play under way with crowds of different sizes) and "won".
std::vector<SceneMoment> CrowdMoments();

}  // namespace isle::crowdrun
