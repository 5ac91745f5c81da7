#pragma once
// A free bot of the crowd run: it patrols until a crowd leader (tagged "Player" or "Enemy", with a
// BotCounter) or a bot of a crowd touches it, then runs behind that leader to a spot of its own.
// Crowds take bots from each other on contact, the bigger crowd winning.

#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"

namespace isle {

class BotCounter;
class NavMeshAgent;
class SetColor;

class AgentMove : public Component, public EventListener<GameEvent> {
public:
    Ref<Animator> Anim;
    Ref<SetColor> BotModelColor;
    std::vector<Ref<Transform>> PatrollPoints;
    bool RandomWalk = true;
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

    void SetNewDestination(const Vec3& point);
    void GotoNextPoint();
    void StartPatrolling();
    void StopPatrolling();
    // The bot leaves its crowd, if any, for the leader `leader`.
    void JoinLeader(Transform* leader);
    // Free again, patrolling in its own colours: its leader has left the level.
    void LeaveCrowd();

    bool IsPatrolling() const { return isPatrolling; }
    bool IsRunning() const { return isRunning; }
    Transform* Spot() const { return childTrans.Get(); }
    int DestPoint() const { return destPoint; }

private:
    Routine CheckRoutine();
    NavMeshAgent* Agent();

    int destPoint = 0;
    Ref<NavMeshAgent> agent;
    bool isPatrolling = true;
    Vec3 distGap{0, 0, 0};
    bool isRunning = false;
    Ref<Transform> childTrans;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

// The spots behind a leader: the children of its first child's first child; none when absent.
Transform* SpotHolderOf(Transform* leader);

}  // namespace isle
