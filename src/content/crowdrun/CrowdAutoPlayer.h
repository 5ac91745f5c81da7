#pragma once
// Plays the crowd run as a person would, through the pointer: it taps the screens' buttons once
// they have faded in, and in play keeps a finger on the leader and drags it towards free bots and
// smaller crowds and away from bigger ones. How well it plays comes from the world's AutoplaySkill
// (expert when there is none): weaker players look before each grip, lead the leader less far, miss
// with the finger and now and then wander off the best way. The same code runs in a window and headless.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "content/SceneRegistry.h"

namespace isle {
class AgentMove;
class Button;
class GameObject;
}  // namespace isle

namespace isle::crowdrun {

class CrowdAutoPlayer : public Component {
public:
    float tapDelay = 0.6f;
    float lookAhead = 3;     // how far ahead of the leader the finger leads it
    float fearRadius = 7;    // bigger crowds closer than this are run from
    float regrip = 4;        // seconds between lifting the finger and putting it down again

    // Where it would lead the player now; false when there is nothing to do.
    bool ChooseHeading(Vec3& heading) const;
    int taps() const { return taps_; }

    void Update() override;

private:
    Button* TappableButton() const;

    float slowness() const;

    bool pressed_ = false;
    float pause_ = -1;         // seconds still to look before the next grip; -1: not drawn yet
    Vec3 wrongWay_{0, 0, 0};   // this grip's wander, when it goes the wrong way
    Vec2 scatter_{0, 0};       // this grip's miss of the finger
    bool tapping_ = false;
    float waited_ = 0;
    float held_ = 0;
    Ref<Button> seen_;
    Vec2 tapAt_{0, 0};
    int taps_ = 0;
    mutable std::vector<Button*> buttons_;
    mutable std::vector<AgentMove*> bots_;
    mutable std::vector<GameObject*> rivals_;
};

void AddCrowdAutoPlayer(World& world);
// "start", "crowds" (play under way with crowds of different sizes) and "won".
std::vector<SceneMoment> CrowdMoments();

}  // namespace isle::crowdrun
