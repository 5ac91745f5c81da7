#include "content/crowdrun/CrowdRules.h"

#include <algorithm>
#include <cmath>

#include "content/crowdrun/CrowdLevels.h"
#include "content/crowdrun/CrowdPrefabs.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/ProgressBarWidget.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/core/MyGameManager.h"
#include "game/enemies/AgentMove.h"
#include "game/enemies/EnemyMove.h"
#include "game/enemies/FieldOfView.h"
#include "game/enemies/SlowDownRgb.h"
#include "game/ui/BotCounter.h"
#include "game/ui/EliminateScript.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RankingManager.h"
#include "game/ui/TimerWithProgress.h"
#include "navigation/NavMesh.h"
#include "navigation/NavMeshAgent.h"
#include "physics/Physics.h"

namespace isle::crowdrun {

// ---------------------------------------------------------------- referee

void CrowdReferee::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) {
        playerOut_ = false;
        playing_ = true;
        decided_ = false;
        biggestCrowd_ = 0;  // every crowd counts from nought again
    } else if (e.Is(events::SectionCompleted) && !e.EventValue && playing_) {
        // The clock's end, decided in the same delivery: the last round's elimination falls about a
        // second before it, so a player eliminated then has lost already.
        Decide(!playerOut_);
    } else if (e.Is(events::ELEMINATE) && e.HasValue(kPlayerId) && playing_ && !playerOut_) {
        if (Debug::DebugWanted()) Debug::LogDebug("Player Death:" + std::string(kPlayerId));
        playerOut_ = true;
        // A crowd gathered and then taken whole is what the player saw go wrong; else it was small.
        const int crowd = PlayerCrowd();
        biggestCrowd_ = std::max(biggestCrowd_, crowd);
        if (lossReason) lossReason->SetText(crowd == 0 && biggestCrowd_ > 0 ? kTakenReason : kSmallestReason);
        if (playerDeath) playerDeath->PlayFeedbacks(player ? player->transform()->Position() : Vec3(0));
        StartRoutine(PlayerLeaves());
    }
}

void CrowdReferee::LateUpdate() {
    if (playing_ && !playerOut_) biggestCrowd_ = std::max(biggestCrowd_, PlayerCrowd());
}

int CrowdReferee::PlayerCrowd() const {
    const BotCounter* c = player ? player->GetComponent<BotCounter>() : nullptr;
    return c ? c->NumOfBots() : 0;
}

void CrowdReferee::Decide(bool won) {
    if (decided_) return;
    decided_ = true;
    playing_ = false;
    if (won) GameEvent::Trigger(events::SectionCompleted, "Player");
    else GameEvent::Trigger(events::GameOver, "Player");
}

Routine CrowdReferee::PlayerLeaves() {
    co_await Wait(leaveDelay);
    if (player) player->SetActive(false);
    Decide(false);
}

// ---------------------------------------------------------------- level setup

int CrowdLevelSetup::BotsThisLevel() const {
    const auto& t = CrowdLevelTable();
    const CrowdLevel& l = t[std::clamp(level_, 0, static_cast<int>(t.size()) - 1)];
    return l.bots + l.drops;
}

void CrowdLevelSetup::OnEvent(const GameEvent& e) {
    if (e.Is(events::RESETCAM)) {
        // Before the next arena is laid out, so nobody of this field is placed on its mesh.
        ClearField();
        // The leader's agent leaves the mesh with its arena: the next arena's mesh is cut before the
        // leader is put on its start, and would find the leader where this level left it.
        if (player)
            if (auto* agent = player->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
        // The clock and the countdowns of a lost attempt would otherwise run on into the retry and
        // end it, or eliminate someone of it, at the old attempt's times.
        if (timer) timer->StopAllRoutines();
        if (EliminateScript* elim = EliminateScript::Instance()) {
            elim->StopAllRoutines();
            if (elim->UIPanelGO) elim->UIPanelGO->SetActive(false);
        }
    } else if (e.Is(events::SectionCreated)) {
        BuildField();
        if (ranking) ranking->SetActive(false);
    } else if (e.Is(events::SectionStart)) {
        playing_ = true;
        if (ranking) ranking->SetActive(true);
        const CrowdLevel& l = CrowdLevelTable()[level_];
        float time = static_cast<float>(l.parts * kPartSeconds);
        if (l.drops > 0) StartRoutine(Drops(l.drops, time / static_cast<float>(l.drops + 1), build_));
    } else if (e.Is(events::SectionCompleted) || e.Is(events::GameOver)) {
        playing_ = false;
        // The last round's countdown has run out: its panel would stand at 00:00 over the verdict.
        if (EliminateScript* elim = EliminateScript::Instance(); elim && elim->UIPanelGO) elim->UIPanelGO->SetActive(false);
    }
}

void CrowdLevelSetup::ClearField() {
    ++build_;
    playing_ = false;
    for (const Ref<AgentMove>& b : bots_)
        if (b) {
            b->gameObject()->SetActive(false);
            world().Destroy(b->gameObject());
        }
    bots_.clear();
    for (const Ref<GameObject>& d : sleepingDrops_)
        if (d) world().Destroy(d.Get());
    sleepingDrops_.clear();
    for (const Ref<GameObject>& r : rivals_)
        if (r) {
            r->SetActive(false);
            world().Destroy(r.Get());
        }
    rivals_.clear();
}

bool CrowdLevelSetup::RandomMeshPoint(float half, Vec3& out) {
    for (int tries = 0; tries < 20; ++tries) {
        Vec3 p(Random::Range(-half + 1.5f, half - 1.5f), 0, Random::Range(-half + 1.5f, half - 1.5f));
        Vec3 on;
        if (!NavMesh::SamplePosition(p, 1.f, on)) continue;
        bool clear = true;
        if (player && glm::distance(on, player->transform()->Position()) < 3.f) clear = false;
        for (const Ref<GameObject>& r : rivals_)
            if (r && r->activeSelf() && glm::distance(on, r->transform()->Position()) < 3.f) clear = false;
        if (!clear) continue;
        out = on;
        return true;
    }
    return false;
}

bool CrowdLevelSetup::NearMeshPoint(Vec3 centre, Vec3& out) {
    // A ring a few steps out: close enough to gather at once, not so close as to join at the start.
    for (int tries = 0; tries < 20; ++tries) {
        float a = Random::Range(0.f, glm::two_pi<float>()), r = Random::Range(2.5f, 5.f);
        Vec3 p = centre + Vec3(std::sin(a) * r, 0, std::cos(a) * r);
        if (NavMesh::SamplePosition(p, 0.5f, out)) return true;
    }
    return false;
}

AgentMove* CrowdLevelSetup::SpawnBot(Vec3 at, bool parachute) {
    GameObject* bot = BuildBot(world(), botsRoot.Get(), at, parachute, levelPoints[level_]);
    auto* move = bot->GetComponent<AgentMove>();
    bots_.emplace_back(move);
    return move;
}

AgentMove* CrowdLevelSetup::WakeDropBot(Vec3 at) {
    if (sleepingDrops_.empty() || !sleepingDrops_.back()) return SpawnBot(at, true);
    GameObject* bot = sleepingDrops_.back().Get();
    sleepingDrops_.pop_back();
    bot->transform()->SetPosition(at);
    bot->SetActive(true);
    auto* move = bot->GetComponent<AgentMove>();
    bots_.emplace_back(move);
    return move;
}

void CrowdLevelSetup::BuildField() {
    const auto& table = CrowdLevelTable();
    level_ = std::clamp(MyGameManager::CurLevelNum, 0, static_cast<int>(table.size()) - 1);
    const CrowdLevel& l = table[level_];
    ClearField();

    if (LevelSectionSpawner* builder = LevelSectionSpawner::Instance()) builder->PatrollPoints = levelPoints[level_];
    const float barMax = static_cast<float>(l.bots + l.drops);

    // The player starts near the south edge, the rivals round the arena.
    if (player) {
        const Vec3 start{0, 0, -l.arenaHalf * 0.55f};
        player->transform()->SetPosition(start);
        player->SetActive(true);
        // On the mesh where the level starts it. The field is drawn round the start line's own
        // point, as it always was, and the agent settles onto the mesh under it in the next frame.
        if (auto* agent = player->GetComponent<NavMeshAgent>(); agent && !agent->enabled()) {
            agent->SetEnabled(true);
            player->transform()->SetPosition(start);
        }
        if (auto* c = player->GetComponent<BotCounter>()) {
            c->barMax = barMax;
            c->SetNumOfBots(0);
        }
    }
    std::vector<Ref<ProgressBarWidget>> bars{playerBar};
    for (int i = 0; i < static_cast<int>(rivalBars.size()); ++i) {
        const bool in = i < l.rivals;
        if (rivalBars[i]) rivalBars[i]->gameObject()->SetActive(in);
        if (!in) continue;
        // Round the arena from the player's place in the south, which is left to the player.
        float a = glm::pi<float>() + glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(l.rivals + 1);
        Vec3 at(std::sin(a) * l.arenaHalf * 0.55f, 0, std::cos(a) * l.arenaHalf * 0.55f);
        Vec3 on = at;
        NavMesh::SamplePosition(at, 3.f, on);
        GameObject* r = BuildRival(world(), i, on, levelPoints[level_], barMax, l.rivalSpeed);
        rivals_.emplace_back(r);
        if (rivalBars[i]) {
            bars.push_back(rivalBars[i]);
            if (Transform* caption = rivalBars[i]->transform()->Find("Caption"))
                if (auto* label = caption->gameObject()->GetComponent<TextLabel>()) label->SetText(RivalName(r));
        }
    }
    if (GUIManager* gui = GUIManager::Instance()) {
        for (auto& b : bars)
            if (b) gui->UpdateHealthBar(0, 0, 1, b->PlayerID);
        gui->HealthBars = bars;
    }
    if (RankingManager* rm = RankingManager::Instance()) rm->ResetPlayers();

    const Vec3 start = player ? player->transform()->Position() : Vec3(0, 0, -l.arenaHalf * 0.55f);
    for (int i = 0; i < l.bots; ++i) {
        Vec3 at;
        if (i < l.nearStart ? NearMeshPoint(start, at) : RandomMeshPoint(l.arenaHalf, at)) SpawnBot(at, false);
    }
    // The drops are made now, asleep high over the arena, and woken as they fall in: the first to
    // fall is the last of the list.
    bots_.reserve(static_cast<size_t>(l.bots + l.drops));
    sleepingDrops_.reserve(static_cast<size_t>(l.drops));
    for (int i = 0; i < l.drops; ++i) {
        GameObject* drop = BuildBot(world(), botsRoot.Get(), Vec3(0, 14, 0), true, levelPoints[level_], true);
        sleepingDrops_.emplace(sleepingDrops_.begin(), drop);
    }
    if (timer) {
        timer->StartTime = static_cast<float>(l.parts * kPartSeconds);
        timer->partTile = l.parts;
        // Before PLAY the clock shows the time the level gives, not the last one's end.
        if (timer->TimeTxtUI) timer->TimeTxtUI->SetText(TimeText(timer->StartTime));
    }
}

Routine CrowdLevelSetup::Drops(int count, float every, int build) {
    for (int i = 0; i < count; ++i) {
        co_await Wait(every);
        if (build != build_ || !playing_) co_return;
        Vec3 at;
        if (!RandomMeshPoint(CrowdLevelTable()[level_].arenaHalf, at)) continue;
        WakeDropBot(at + Vec3(0, 14, 0));
    }
}

// ---------------------------------------------------------------- parachutes

void ParachuteLanding::FixedUpdate() {
    if (landed_) return;
    auto* body = GetComponent<RigidBody>();
    if (!body || body->Position().y > groundY + 0.05f) return;
    landed_ = true;
    body->SetVelocity(Vec3(0));
    body->SetKinematic(true);
    Vec3 p = transform()->Position();
    transform()->SetPosition({p.x, groundY, p.z});
    transform()->SetRotation(Quat(1, 0, 0, 0));
    if (auto* slow = GetComponent<SlowDownRgb>()) slow->SetEnabled(false);
    if (chute) chute->SetActive(false);
    if (auto* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(true);
    if (auto* move = GetComponent<AgentMove>()) move->SetEnabled(true);
}

// ---------------------------------------------------------------- rivals

void RivalHunter::Start() { StartRoutine(Hunt()); }

Routine RivalHunter::Hunt() {
    while (true) {
        co_await Wait(every);
        auto* eyes = GetComponent<FieldOfView>();
        auto* move = GetComponent<EnemyMove>();
        auto* mine = GetComponent<BotCounter>();
        if (!eyes || !move || !move->IsPatrolling()) continue;
        const Vec3 here = transform()->Position();
        float best = 1e9f;
        Vec3 goal(0);
        for (const Ref<Transform>& seen : eyes->visibleTargets) {
            if (!seen) continue;
            auto* bot = seen->gameObject()->GetComponent<AgentMove>();
            if (!bot || !bot->enabled()) continue;
            if (bot->BotLeaderTrans) {
                if (bot->BotLeaderTrans.Get() == transform()) continue;
                auto* theirs = bot->BotLeaderTrans->gameObject()->GetComponent<BotCounter>();
                if (!theirs || !mine || theirs->numOfBots >= mine->numOfBots) continue;
            }
            float d = glm::distance(here, seen->Position());
            if (d < best) best = d, goal = seen->Position();
        }
        if (best < 1e9f) move->SetNewDestination(goal);
    }
}

// ---------------------------------------------------------------- camera and small helpers

void CrowdCamera::LateUpdate() {
    if (!target) return;
    float crowd = counter ? static_cast<float>(std::min(counter->numOfBots, 60)) : 0.f;
    const Vec3 back = offset * (1.f + crowd / 60.f * 0.7f);
    Vec3 followed = target->Position();
    // By the near wall the camera stays far enough in that the screen's lower edge still sees the
    // arena's floor, not the empty sky beyond it.
    if (!ground || !ground->activeInHierarchy()) ground = Ref<GameObject>(world().FindWithTag("Ground"));
    auto* cam = GetComponent<Camera>();
    if (ground && cam && back.y > 0) {
        const Vec3 look = glm::normalize(Vec3(0, 0, 2) - back);
        const Vec3 right = glm::normalize(glm::cross(Vector3::up, look));
        const Vec3 lowest = glm::angleAxis(glm::radians(cam->fieldOfView * 0.5f), right) * look;
        if (lowest.y < -0.05f) {
            const float reach = back.z + lowest.z * (back.y / -lowest.y);  // the lower edge's ground point, from the followed one
            float nearEdge = -1e9f;
            if (auto* r = ground->GetComponent<MeshRenderer>()) nearEdge = r->WorldBounds().min().z;
            followed.z = std::max(followed.z, nearEdge - reach);
        }
    }
    Vec3 want = followed + back;
    Vec3 pos = transform()->Position();
    float k = 1.f - std::exp(-4.f * Time::DeltaTime());
    pos += (want - pos) * k;
    transform()->SetPosition(pos);
    transform()->SetRotation(math::LookRotation(followed + Vec3(0, 0, 2) - pos, Vector3::up));
}

void FaceMotion::LateUpdate() {
    Vec3 p = transform()->Position();
    if (has_) {
        Vec3 d = p - last_;
        d.y = 0;
        if (glm::dot(d, d) > 1e-5f) {
            Quat want = math::LookRotation(d, Vector3::up);
            transform()->SetRotation(glm::slerp(transform()->Rotation(), want, 0.25f));
        }
    }
    last_ = p;
    has_ = true;
}

}  // namespace isle::crowdrun
