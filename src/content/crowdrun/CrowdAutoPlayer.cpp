#include "content/crowdrun/CrowdAutoPlayer.h"

#include <cmath>

#include "content/autoplay/Moments.h"
#include "content/autoplay/Skill.h"
#include "content/crowdrun/CrowdRules.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/enemies/AgentMove.h"
#include "game/ui/BotCounter.h"

namespace isle::crowdrun {

namespace {

bool ScreenOf(Vec3 world, Vec2& screen) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vec3 s = cam->WorldToScreenPoint(world);
    if (s.z <= 0) return false;
    screen = {s.x, s.y};
    return true;
}

int CrowdOf(GameObject* leader) {
    auto* c = leader ? leader->GetComponent<BotCounter>() : nullptr;
    return c ? c->numOfBots : 0;
}

}  // namespace

bool CrowdAutoPlayer::Wanted(AgentMove* b, GameObject* player, int mine) const {
    if (!b || !b->enabled()) return false;
    if (!b->BotLeaderTrans) return true;
    // A bot of a smaller crowd changes sides on contact; one of ours or of a bigger crowd does not.
    GameObject* leader = b->BotLeaderTrans->gameObject();
    return leader != player && CrowdOf(leader) < mine;
}

bool CrowdAutoPlayer::ReadField(Plan& plan, autoplay::AutoplaySkill* skill) const {
    plan = Plan{};
    GameObject* player = world().FindWithTag("Player");
    if (!player) return false;
    const Vec3 me = player->transform()->Position();
    const int mine = CrowdOf(player);
    rivals_.clear();
    world().FindGameObjectsWithTag("Enemy", rivals_);

    // Away from every bigger crowd close by, the nearer the harder.
    Vec3 flee(0);
    for (GameObject* r : rivals_) {
        Vec3 d = me - r->transform()->Position();
        d.y = 0;
        float dist = glm::length(d);
        if (CrowdOf(r) > mine && dist < fearRadius && dist > 1e-3f) flee += d / (dist * dist);
    }
    if (glm::length(flee) > 1e-4f) {
        plan.away = glm::normalize(flee);
        return true;
    }
    // Else after the nearest bot worth having; a misjudging eye takes one of the next few instead.
    constexpr int kChoices = 4;
    AgentMove* nearest[kChoices] = {};
    float dists[kChoices] = {};
    int found = 0;
    bots_.clear();
    world().FindObjectsOfType<AgentMove>(bots_);
    for (AgentMove* b : bots_) {
        if (!Wanted(b, player, mine)) continue;
        // A bot beside a bigger crowd is not worth walking into it for.
        const Vec3 where = b->transform()->Position();
        bool guarded = false;
        for (GameObject* r : rivals_)
            if (CrowdOf(r) > mine && glm::distance(where, r->transform()->Position()) < fearRadius) guarded = true;
        if (guarded) continue;
        Vec3 d = where - me;
        float dist = d.x * d.x + d.z * d.z;
        if (dist < 1e-6f) continue;
        int at = found < kChoices ? found++ : kChoices;
        if (at == kChoices) {
            if (dist >= dists[kChoices - 1]) continue;
            at = kChoices - 1;
        }
        for (; at > 0 && dists[at - 1] > dist; --at) nearest[at] = nearest[at - 1], dists[at] = dists[at - 1];
        nearest[at] = b;
        dists[at] = dist;
    }
    if (found == 0) return false;
    int pick = 0;
    if (skill && found > 1 && skill->ChoosesWrong()) pick = 1 + skill->Pick(found - 1);
    plan.bot = nearest[pick];
    return true;
}

bool CrowdAutoPlayer::ChooseHeading(Vec3& heading) const {
    Plan plan;
    GameObject* player = world().FindWithTag("Player");
    if (!player || !ReadField(plan, nullptr)) return false;
    if (plan.bot) {
        Vec3 d = plan.bot->transform()->Position() - player->transform()->Position();
        d.y = 0;
        heading = glm::normalize(d);
    } else {
        heading = plan.away;
    }
    return true;
}

void CrowdAutoPlayer::Update() {
    InputState& input = world().input();
    const float dt = Time::DeltaTime();
    if (tap_.Lift(input)) {
        ++taps_;
        return;
    }
    if (Button* b = autoplay::FirstTappable(world())) {
        if (pressed_) {
            input.QueuePointerUp();
            pressed_ = false;
            return;
        }
        tap_.Look(*b, tapDelay * autoplay::Slowness(world()), dt, input);
        return;
    }
    tap_.LookAway();

    auto* referee = world().FindObjectOfType<CrowdReferee>();
    GameObject* player = world().FindWithTag("Player");
    autoplay::AutoplaySkill* skill = world().FindSystem<autoplay::AutoplaySkill>();
    if (!referee || !referee->playing() || referee->playerOut() || !player || (skill && !skill->profile().plays)) {
        if (pressed_) input.QueuePointerUp();
        pressed_ = false;
        // The next level is read afresh.
        started_ = false;
        pause_ = -1;
        nextLook_ = 0;
        plan_ = Plan{};
        wobble_ = Vec2(0);
        return;
    }
    const Vec3 me = player->transform()->Position();
    // The field is read when the last look's thinking is over; in between the finger goes on with
    // what was decided then, though the bot it went for may have been taken meanwhile.
    nextLook_ -= dt;
    if (nextLook_ <= 0) {
        if (!ReadField(plan_, skill)) plan_ = Plan{};
        nextLook_ = skill ? skill->ReactionTime() : 0.f;
    }
    if (glm::dot(plan_.away, plan_.away) > 0) {
        heading_ = plan_.away;
    } else if (plan_.bot && Wanted(plan_.bot.Get(), player, CrowdOf(player))) {
        Vec3 d = plan_.bot->transform()->Position() - me;
        d.y = 0;
        if (glm::dot(d, d) > 1e-6f) heading_ = glm::normalize(d);
    } else if (!plan_.bot) {
        // Nothing left worth going for.
        if (pressed_) input.QueuePointerUp();
        pressed_ = false;
        return;
    }
    // A person lifts the finger now and then and puts it down on the leader again.
    held_ += dt;
    if (pressed_ && held_ > regrip) {
        input.QueuePointerUp();
        pressed_ = false;
        pause_ = -1;
        return;
    }
    Vec2 screen;
    if (!pressed_) {
        // The first grip of a level waits for a whole look; putting the finger back, for part of one.
        if (pause_ < 0) pause_ = skill ? skill->ReactionTime() * (started_ ? regripLook : 1.f) : 0.f;
        if (pause_ > 0) {
            pause_ -= dt;
            if (pause_ > 0) return;
        }
        if (!ScreenOf(me, screen)) return;
        input.QueuePointerDown(screen);
        pressed_ = true;
        started_ = true;
        held_ = 0;
        return;
    }
    // The finger drifts off where it means to drag and is brought back within `steady` seconds.
    if (skill && !skill->expert()) {
        const float keep = std::exp(-dt / steady);
        wobble_ = wobble_ * keep + skill->AimScatter(static_cast<float>(Screen::Height())) * std::sqrt(1 - keep * keep);
    }
    if (ScreenOf(me + heading_ * lookAhead, screen)) input.QueuePointerMove(screen + wobble_);
}

void AddCrowdAutoPlayer(World& world) { world.CreateObject("CrowdAutoPlayer")->AddComponent<CrowdAutoPlayer>(); }

std::vector<SceneMoment> CrowdMoments() {
    std::vector<SceneMoment> moments = autoplay::ScreenMoments();
    moments.insert(moments.begin() + 1, SceneMoment{"crowds", 30, [](World& world) {
        auto* referee = world.FindObjectOfType<CrowdReferee>();
        if (!referee || !referee->playing()) return false;
        std::vector<BotCounter*> counters;
        world.FindObjectsOfType<BotCounter>(counters);
        int crowds = 0, biggest = 0, smallest = 1 << 20;
        for (BotCounter* c : counters) {
            if (c->numOfBots <= 0) continue;
            ++crowds;
            biggest = std::max(biggest, c->numOfBots);
            smallest = std::min(smallest, c->numOfBots);
        }
        GameObject* player = world.FindWithTag("Player");
        // The player's and at least one rival's, one clearly bigger than the other.
        return player && CrowdOf(player) >= 3 && crowds >= 2 && biggest >= smallest + 3;
    }});
    return moments;
}

}  // namespace isle::crowdrun
