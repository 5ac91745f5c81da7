#pragma once
// Carries a runner straight towards its end point at its current speed, raises "LASTHOLE" on
// arrival and feeds the player's progress to the display. Every tube carried slows it, every tube
// lost and every boost speeds it up. PlayerMoveJoystick is the same runner under a second name.

#include <string>

#include "engine/Transform.h"
#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"

namespace isle {

class PlayerMove : public Component, public EventListener<GameEvent> {
public:
    bool isAI = false;
    float Speed = 1;
    bool Stop = false;  // set at creation: a runner waits for the level start
    Vec3 TargetPos{0, 0, 0};
    float BoostAmount = 4;
    float BoostDuration = 2;
    float BoostSlowdown = 0.5f;
    Ref<FeedbackPlayer> BoostFeedback;
    // A computer runner's bar in the ranking; empty: a computer runner shows no progress. The
    // ranking orders runners by their bars, so in elimination rounds every runner needs one.
    std::string progressID;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Runs inside the bus's delivery; may start the boost routine.
    void OnEvent(const GameEvent& e) override;

    Routine BoostRoutine();
    // A level's own starting speed, for levels that run faster than the designer's value; taken
    // back to on every "SectionPrepare".
    void SetStartSpeed(float speed) { Speed = initialSpeed_ = speed; }

    // The name of the runner's root object, which the runner events carry.
    const std::string& RunnerName() const;
    bool inBoostMode() const { return inBoostMode_; }
    float initialSpeed() const { return initialSpeed_; }
    Vec3 startingPos() const { return startingPos_; }
    Vec3 endPos() const { return endPos_; }
    float dist() const { return dist_; }

private:
    void ReportProgress();

    Ref<Transform> localTrans;
    float step = 0;
    Vec3 startingPos_{0, 0, 0};
    float dist_ = 0;
    Vec3 endPos_{0, 0, 0};
    bool inBoostMode_ = false;
    float initialSpeed_ = 1;
    bool placed_ = false;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

class PlayerMoveJoystick : public PlayerMove {};

}  // namespace isle
