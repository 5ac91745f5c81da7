#include "content/autoplay/AutoPlayer.h"

#include <cmath>

#include "content/autoplay/Skill.h"
#include "content/throwrace/Boss.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/combat/DoActionOnEnterMM.h"
#include "game/combat/MyCursor.h"
#include "game/combat/ThrowController.h"
#include "game/combat/WeaponScript.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/enemies/RagdollScript.h"

namespace isle::autoplay {

float AutoPlayer::slowness() const { return Slowness(world()); }

ThrowController* AutoPlayer::PlayerThrower() const {
    GameObject* player = world().FindWithTag("Player");
    return player ? player->GetComponent<ThrowController>() : nullptr;
}

bool AutoPlayer::CanThrow(const ThrowController& t) const {
    return !t.IsDead && !t.notReady && !t.runNow && t.hasWeapon && !t.pulling && t.weaponScript;
}

namespace {
// The island the player is on, or none.
GameObject* PlayersIsland() {
    LevelSectionSpawner* builder = LevelSectionSpawner::Instance();
    if (!builder) return nullptr;
    const int index = builder->CurSectionNum;
    if (index < 0 || index >= static_cast<int>(builder->listSections.size())) return nullptr;
    return builder->listSections[static_cast<size_t>(index)].Get();
}
}  // namespace

throwrace::BossBrain* AutoPlayer::BossHere() const {
    GameObject* section = PlayersIsland();
    auto* boss = section ? section->GetComponentInChildren<throwrace::BossBrain>(false) : nullptr;
    return boss && boss->fighting() ? boss : nullptr;
}

bool AutoPlayer::SwingInTheWay() const {
    throwrace::BossBrain* boss = BossHere();
    if (!boss) return false;
    // The weapon leaves the hand at the end of the drag and the hold, and the throw's swing of the arm.
    const float release = (static_cast<float>(dragFrames) * slowness() + static_cast<float>(holdFrames)) / 60.f + 0.15f;
    return boss->LiveDuring(release + reachFrom, release + reachTo);
}

bool AutoPlayer::ChooseTarget(Vec3& target) const {
    ThrowController* player = PlayerThrower();
    GameObject* section = PlayersIsland();
    if (!player || !section) return false;

    // The standing enemy nearest the player's lane, at chest height.
    std::vector<RagdollScript*>& enemies = enemies_;
    enemies.clear();
    section->GetComponentsInChildren<RagdollScript>(enemies, false);
    const float laneX = player->transform()->Position().x;
    float best = 1e9f;
    int standing = 0;
    for (RagdollScript* r : enemies) {
        if (r->GotAimed || !r->parentRagdoll) continue;
        ++standing;
        Vec3 chest = r->parentRagdoll->Position() + Vec3(0, 0.4f, 0);
        float d = std::fabs(chest.x - laneX);
        if (d < best) {
            best = d;
            target = chest;
        }
    }
    if (wrong_ && standing > 1) {
        // A slip: another standing enemy than the one that was best.
        int skip = pick_ % standing;
        for (RagdollScript* r : enemies) {
            if (r->GotAimed || !r->parentRagdoll || skip-- > 0) continue;
            target = r->parentRagdoll->Position() + Vec3(0, 0.4f, 0);
            break;
        }
    }
    if (best < 1e9f && missesHere_ < patience) return true;
    // Nobody left standing here, or nobody going down: over the enemies' heads and into the goal.
    if (auto* goal = section->GetComponentInChildren<DoActionOnEnterMM>(false)) {
        target = {laneX, goal->transform()->Position().y + 7.f, goal->transform()->Position().z};
        return true;
    }
    return false;
}

bool AutoPlayer::ScreenPointFor(Vec3 target, Vec2& screen) {
    Camera* cam = Camera::main();
    ThrowController* player = nullptr;
    if (World* w = World::Current())
        if (GameObject* go = w->FindWithTag("Player")) player = go->GetComponent<ThrowController>();
    if (!cam) return false;
    // The cursor sits where the finger's ray meets the aim surface, at the cursor's depth, and the
    // ray leaves from a little above or below the finger.
    float zOffset = 0;
    if (player && player->targetCursorScr) {
        target.z = player->targetCursorScr->newZPos;
        zOffset = player->targetCursorScr->zOffset;
    }
    Vec3 s = cam->WorldToScreenPoint(target);
    if (s.z <= 0) return false;
    screen = {s.x, s.y - zOffset};
    return true;
}

void AutoPlayer::Update() {
    InputState& input = world().input();
    const float dt = Time::DeltaTime();
    switch (phase_) {
    case Phase::Tapping:
        tap_.Lift(input);
        ++taps_;
        phase_ = Phase::Resting;
        waited_ = 0;
        return;
    case Phase::Dragging:
    case Phase::Holding: {
        Vec3 target;
        Vec2 screen;
        ThrowController* player = PlayerThrower();
        const bool aim = ChooseTarget(target) && ScreenPointFor(target, screen);
        if (!player || player->notReady) {
            // The level ended under the finger: let go.
            input.QueuePointerUp();
            phase_ = Phase::Resting;
            waited_ = 0;
            return;
        }
        ++frames_;
        screen += scatter_;
        const int drag = static_cast<int>(static_cast<float>(dragFrames) * slowness());
        if (phase_ == Phase::Dragging) {
            float t = std::fmin(static_cast<float>(frames_) / static_cast<float>(drag), 1.f);
            if (aim) input.QueuePointerMove(from_ + (screen - from_) * t);
            if (frames_ >= drag) {
                phase_ = Phase::Holding;
                frames_ = 0;
            }
        } else {
            if (aim) input.QueuePointerMove(screen);
            // Let go only with a weapon in hand, so the release throws.
            if (frames_ >= holdFrames && player->hasWeapon && player->weaponScript) {
                input.QueuePointerUp(aim ? screen : from_);
                ++throws_;
                phase_ = Phase::Resting;
                waited_ = 0;
            }
        }
        return;
    }
    case Phase::Resting:
        waited_ += dt;
        if (waited_ < throwPause) return;
        phase_ = Phase::Idle;
        [[fallthrough]];
    case Phase::Idle:
        break;
    }

    if (Button* b = FirstTappable(world())) {
        if (tap_.Look(*b, tapDelay * slowness(), dt, input)) phase_ = Phase::Tapping;
        return;
    }
    tap_.LookAway();

    ThrowController* player = PlayerThrower();
    Vec3 target;
    Vec2 screen;
    if (!player || !CanThrow(*player)) return;
    if (LevelSectionSpawner* builder = LevelSectionSpawner::Instance()) {
        int bossLives = 0;
        if (GameObject* section = PlayersIsland())
            if (auto* body = section->GetComponentInChildren<throwrace::BossBody>(false)) bossLives = body->livesLeft();
        if (builder->CurSectionNum != sectionSeen_ || builder->enemiesDown() != downSeen_ || bossLives < bossLivesSeen_)
            missesHere_ = 0;
        sectionSeen_ = builder->CurSectionNum;
        downSeen_ = builder->enemiesDown();
        bossLivesSeen_ = bossLives;
    }
    AutoplaySkill* skill = world().FindSystem<AutoplaySkill>();
    if (skill && !skill->profile().plays) return;
    if (skill && lookLeft_ < 0) {
        // A person looks before each throw, and decides then what to go for.
        lookLeft_ = skill->ReactionTime();
        wrong_ = skill->ChoosesWrong();
        rushes_ = BossHere() && skill->ChoosesWrong();
        pick_ = skill->Pick(1 << 16);
        scatter_ = skill->AimScatter(static_cast<float>(Screen::Height()));
    }
    if (lookLeft_ > 0) {
        lookLeft_ -= dt;
        if (lookLeft_ > 0) return;
    }
    if (!ChooseTarget(target) || !ScreenPointFor(target, screen)) return;
    // Against the boss a person waits for the bat to go by, unless this throw is rushed.
    if (!rushes_ && SwingInTheWay()) return;
    lookLeft_ = -1;
    ++missesHere_;
    // The finger comes down low on the screen, under the thrower, and drags up to the target.
    from_ = {static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.2f};
    input.QueuePointerDown(from_);
    phase_ = Phase::Dragging;
    frames_ = 0;
}

}  // namespace isle::autoplay
