#pragma once
// A runner's tube stack: the player taps to put one more tube from the pool on top, under the
// character, which is lifted by it; a computer runner adds tubes in random bursts. Each tube added
// raises "ADDTUBE" with the runner name; each one lost ("LostTube") is counted off. The player's
// taps stack nothing once its runner is over the finish line or at its end point.

#include <string>

#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"
#include "physics/RigidBody.h"

namespace isle {

class PlayerAddNewTube : public Component, public EventListener<GameEvent> {
public:
    Ref<RigidBody> mainTubeTrans;
    PrefabRef tubeTemplate;
    Ref<Transform> parentTubes;  // the newest tube is child 0; the stack's base is always there
    int maxTube = 10;
    float delayAdd = 0.5f;
    bool isAI = false;
    Ref<FeedbackPlayer> AddNewFeedback;

    void Start() override;
    void Update() override;
    // Runs inside the bus's delivery; may start the computer routine.
    void OnEvent(const GameEvent& e) override;

    // One tube on top of the stack; false when the pool had none.
    bool AddOneTube(bool byPlayer);
    Routine AIAddTubes();

    const std::string& RunnerName() const;
    int numOfTubes = 0;
    float localDelay = 0;
    bool notReady = true;

private:
    Ref<GameObject> newTube;
    Vec3 vZero{0, 0, 0};
    Vec3 newPos{0, 0, 0};
    float waitTime = 0;
    int addNumTubes = 0;
    int i = 0;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
