#include "content/crowdrun/CrowdAutoPlayer.h"

#include "content/autoplay/AutoPlayer.h"
#include "content/autoplay/Moments.h"
#include "content/autoplay/Skill.h"
#include "content/crowdrun/CrowdRules.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/GuiSystem.h"
#include "engine/RectTransform.h"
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

float CrowdAutoPlayer::slowness() const {
    const autoplay::AutoplaySkill* skill = world().FindSystem<autoplay::AutoplaySkill>();
    return skill ? skill->profile().slowness : 1.f;
}

Button* CrowdAutoPlayer::TappableButton() const {
    buttons_.clear();
    world().FindObjectsOfType<Button>(buttons_);
    for (Button* b : buttons_)
        if (autoplay::Tappable(b, world())) return b;
    return nullptr;
}

bool CrowdAutoPlayer::ChooseHeading(Vec3& heading) const {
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
        heading = glm::normalize(flee);
        return true;
    }
    // Else after the nearest free bot, or a bot of a smaller crowd, which changes sides on contact.
    float best = 1e9f;
    Vec3 goal(0);
    bots_.clear();
    world().FindObjectsOfType<AgentMove>(bots_);
    for (AgentMove* b : bots_) {
        if (!b->enabled()) continue;
        if (b->BotLeaderTrans) {
            GameObject* leader = b->BotLeaderTrans->gameObject();
            if (leader == player || CrowdOf(leader) >= mine) continue;
        }
        Vec3 d = b->transform()->Position() - me;
        float dist = d.x * d.x + d.z * d.z;
        if (dist < best) best = dist, goal = d;
    }
    if (best >= 1e9f) return false;
    goal.y = 0;
    if (glm::length(goal) < 1e-3f) return false;
    heading = glm::normalize(goal);
    return true;
}

void CrowdAutoPlayer::Update() {
    InputState& input = world().input();
    const float dt = Time::DeltaTime();
    if (tapping_) {
        input.QueuePointerUp(tapAt_);
        tapping_ = false;
        ++taps_;
        return;
    }
    if (Button* b = TappableButton()) {
        if (pressed_) {
            input.QueuePointerUp();
            pressed_ = false;
            return;
        }
        if (seen_.Get() != b) {
            seen_ = b;
            waited_ = 0;
        }
        waited_ += dt;
        if (waited_ >= tapDelay * slowness()) {
            tapAt_ = b->gameObject()->GetComponent<RectTransform>()->ScreenRect().center();
            input.QueuePointerDown(tapAt_);
            tapping_ = true;
            seen_ = nullptr;
            waited_ = 0;
        }
        return;
    }
    seen_ = nullptr;

    auto* referee = world().FindObjectOfType<CrowdReferee>();
    GameObject* player = world().FindWithTag("Player");
    autoplay::AutoplaySkill* skill = world().FindSystem<autoplay::AutoplaySkill>();
    Vec3 heading;
    if (!referee || !referee->playing() || referee->playerOut() || !player || (skill && !skill->profile().plays) ||
        !ChooseHeading(heading)) {
        if (pressed_) input.QueuePointerUp();
        pressed_ = false;
        return;
    }
    // A person lifts the finger now and then and puts it down on the leader again.
    held_ += dt;
    // A wander is noticed after a moment and the finger lifts to set it right.
    const bool wandering = glm::dot(wrongWay_, wrongWay_) > 0;
    if (pressed_ && held_ > (wandering ? regrip * 0.3f : regrip)) {
        input.QueuePointerUp();
        pressed_ = false;
        pause_ = -1;
        return;
    }
    const Vec3 me = player->transform()->Position();
    Vec2 screen;
    if (!pressed_) {
        // Before each grip a person looks, decides where to go, and puts the finger down a little off.
        if (skill && pause_ < 0) {
            pause_ = skill->ReactionTime();
            wrongWay_ = Vec3(0);
            if (skill->ChoosesWrong()) {
                float a = glm::radians(static_cast<float>(skill->Pick(360)));
                wrongWay_ = Vec3(std::sin(a), 0, std::cos(a));
            }
            scatter_ = skill->AimScatter(static_cast<float>(Screen::Height()));
        }
        if (pause_ > 0) {
            pause_ -= dt;
            if (pause_ > 0) return;
        }
        pause_ = 0;  // looked: the grip goes down now
        if (!ScreenOf(me, screen)) return;
        input.QueuePointerDown(screen);
        pressed_ = true;
        held_ = 0;
        return;
    }
    if (wandering) heading = wrongWay_;
    if (ScreenOf(me + heading * (lookAhead / slowness()), screen)) input.QueuePointerMove(screen + scatter_);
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
        return player && CrowdOf(player) >= 3 && crowds >= 3 && biggest >= smallest + 3;
    }});
    return moments;
}

}  // namespace isle::crowdrun
