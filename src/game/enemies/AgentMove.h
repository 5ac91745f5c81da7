#pragma once
// A free bot of the crowd run: it patrols until a crowd leader (tagged "Player" or "Enemy", with a
// BotCounter) or a bot of a crowd touches it, then runs behind that leader to a spot of its own.
// Crowds take bots from each other on contact, the bigger crowd winning.

#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"
#include "game/enemies/PatrolMover.h"

namespace isle {

class BotCounter;
class SetColor;

class AgentMove : public PatrolMover, public EventListener<GameEvent> {
public:
    Ref<SetColor> BotModelColor;
    float DistToPlayer = 1;
    float RunningSpeed = 7;
    Ref<Transform> BotLeaderTrans;
    Ref<FeedbackPlayer> feedBackAgentActive;
    Ref<BotCounter> botCounter;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider* other) override;
    // Runs inside the bus's delivery; the bot is driven by its contacts, not by events.
    void OnEvent(const GameEvent&) override {}

    // Walks its round, not running.
    void StartPatrolling() { Patrol(false); }
    // The bot leaves its crowd, if any, for the leader `leader`.
    void JoinLeader(Transform* leader);
    // Free again, patrolling in its own colours: its leader has left the level.
    void LeaveCrowd();

    bool IsRunning() const { return isRunning; }
    Transform* Spot() const { return childTrans.Get(); }

private:
    Vec3 distGap{0, 0, 0};
    bool isRunning = false;
    Ref<Transform> childTrans;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

// The spots behind a leader: the children of its first child's first child; none when absent.
Transform* SpotHolderOf(Transform* leader);

}  // namespace isle
