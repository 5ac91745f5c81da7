/*
 * Moves a bot that patrols until a leader collects it, then runs to a spot in that leader's crowd.
 * Trigger contacts decide whether this bot, or another one it touches, changes crowds, and
 * JoinLeader carries out the change. FixedUpdate does the following and returns the bot to its
 * patrol once the leader is inactive.
 */
#include "game/enemies/AgentMove.h"

#include "engine/Input.h"
#include "engine/Time.h"
#include "game/camera/SetColor.h"
#include "game/enemies/PatrolCircuit.h"
#include "game/ui/BotCounter.h"
#include "physics/Collider.h"

namespace isle {

// The spots are the children of the first child of the leader's own first child; null when either
// level is missing.
Transform* SpotHolderOf(Transform* leader) {
    if (!leader || leader->ChildCount() == 0) return nullptr;
    Transform* first = leader->GetChild(0);
    return first->ChildCount() > 0 ? first->GetChild(0) : nullptr;
}

void AgentMove::Start() {
    if (feedBackAgentActive) feedBackAgentActive->Initialization(gameObject());
    Agent();
    patrol::FallBackToLevelPoints(PatrollPoints);
    // A bot looks every tenth frame whether it is near its point, once its path is known.
    StartRoutine(ArrivalCheck(10, true));
    // A bot that was taken before its first frame keeps following.
    if (!BotLeaderTrans) StartPatrolling();
}

void AgentMove::OnTriggerEnter(Collider* other) {
    GameObject* go = other->gameObject();
    if (go->CompareTag("Player") || go->CompareTag("Enemy")) {
        // Touching the present leader again must not replay the collecting feedback.
        if (BotLeaderTrans && BotLeaderTrans.Get() == go->transform()) return;
        auto* counter = go->GetComponent<BotCounter>();
        if (!counter) return;
        // An equal crowd is enough to take the bot: at 5 against 5 it changes sides, at 4 against
        // 5 it stays.
        if (BotLeaderTrans && botCounter && counter->numOfBots < botCounter->numOfBots) return;
        JoinLeader(go->transform());
        return;
    }
    if (!go->CompareTag("Bot") || !BotLeaderTrans) return;
    auto* bot = go->GetComponent<AgentMove>();
    if (!bot || bot == this) return;
    if (bot->BotLeaderTrans) {
        if (bot->BotLeaderTrans.Get() == BotLeaderTrans.Get()) return;
        // The bigger crowd's bot handles the reverse case in its own contact.
        int theirs = bot->botCounter ? bot->botCounter->numOfBots : 0;
        int ours = botCounter ? botCounter->numOfBots : 0;
        // On a tie the other bot comes over as well; from then on both share a leader, and a
        // further contact ends at the check above.
        if (theirs <= ours) bot->JoinLeader(BotLeaderTrans.Get());
        return;
    }
    // A bot without a leader is recruited through another bot only if the leader has at least one
    // spot to offer.
    Transform* holder = SpotHolderOf(BotLeaderTrans.Get());
    if (holder && holder->ChildCount() >= 1) bot->JoinLeader(BotLeaderTrans.Get());
}

void AgentMove::JoinLeader(Transform* leader) {
    StopPatrolling();
    // The old crowd's count must drop before botCounter is pointed at the new leader's.
    if (botCounter) botCounter->SetNumOfBots(botCounter->numOfBots - 1);
    BotLeaderTrans = leader;
    botCounter = leader->GetComponent<BotCounter>();
    childTrans = nullptr;
    if (botCounter) {
        botCounter->SetNumOfBots(botCounter->numOfBots + 1);
        botCounter->PlayFeedBackCollect();
        if (Transform* holder = SpotHolderOf(leader); holder && holder->ChildCount() > 0) {
            // The count already includes this bot, so it serves as the index from 1 up. With four
            // spots, counts 1, 2 and 3 take children 1, 2 and 3, and every later bot shares child
            // 3.
            int n = botCounter->numOfBots;
            childTrans = n < holder->ChildCount() ? holder->GetChild(n) : holder->GetChild(holder->ChildCount() - 1);
        }
    }
    isRunning = true;
    if (Anim) Anim->SetBool("Running", true);
    if (feedBackAgentActive) feedBackAgentActive->PlayFeedbacks();
    if (BotModelColor) BotModelColor->ChangeColors(Color::Red(), Color::Black());
}

void AgentMove::LeaveCrowd() {
    BotLeaderTrans = nullptr;
    botCounter = nullptr;
    childTrans = nullptr;
    isRunning = false;
    if (BotModelColor) BotModelColor->ChangeColors(BotModelColor->Color1_start, BotModelColor->Color2_start);
    StartPatrolling();
}

void AgentMove::FixedUpdate() {
    // Patrolling and following both steer the bot, so only one may run at a time.
    if (isPatrolling) return;
    // An eliminated leader leaves the level; its crowd is set free.
    if (BotLeaderTrans && !BotLeaderTrans->gameObject()->activeInHierarchy()) {
        LeaveCrowd();
        return;
    }
    if (!BotLeaderTrans || !childTrans) return;
    Vec3 pos = transform()->Position();
    Vec3 spot = childTrans->Position();
    // Bots turn about their own axis only; a spot on a slope must not tip them over.
    Vec3 look(spot.x, pos.y, spot.z);
    // Directly above or below the spot there is no direction left to turn to.
    if (glm::distance(look, pos) > 1e-4f) transform()->LookAt(look);
    distGap = spot - pos;
    // The gap is compared squared, so a DistToPlayer of 4 means two units. A held pointer keeps
    // the bot running even when it is closer.
    if (glm::dot(distGap, distGap) >= DistToPlayer || Input::PointerHeld()) {
        if (!isRunning && Anim) Anim->SetBool("Running", true);
        isRunning = true;
        transform()->SetPosition(math::MoveTowards(pos, spot, RunningSpeed * Time::DeltaTime()));
    } else if (isRunning) {
        // Clearing the flag here means the idle switches are set once on arrival, not at every
        // step.
        isRunning = false;
        if (Anim) {
            Anim->SetBool("Running", false);
            Anim->SetBool("Walking", false);
            Anim->SetBool("Idle", true);
        }
    }
}

}  // namespace isle
