#include "content/bombdrive/DriveAutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "content/autoplay/Taps.h"
#include "content/autoplay/Moments.h"
#include "content/autoplay/Skill.h"
#include "content/bombdrive/Arena.h"
#include "content/bombdrive/BombDriveScene.h"
#include "content/bombdrive/ComputerDriver.h"
#include "content/bombdrive/DriverHabits.h"
#include "content/bombdrive/Rules.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GuiSystem.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/Joystick.h"
#include "game/ui/GUIManager.h"
#include "game/vehicles/BombRelease.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleCamera.h"
#include "physics/RigidBody.h"

namespace isle::bombdrive {

namespace {

Vehicle* LocalVehicle(World& w, int index) {
    const DriveLevelSetup* setup = w.FindObjectOfType<DriveLevelSetup>();
    if (!setup || index >= static_cast<int>(setup->locals.size())) return nullptr;
    Vehicle* v = setup->locals[static_cast<size_t>(index)].vehicle.Get();
    return v && v->isActiveAndEnabled() ? v : nullptr;
}

// The first person's stick: the one the screen's player holds (a split screen shows two).
Joystick* FirstStick(World& w) {
    const DriveLevelSetup* setup = w.FindObjectOfType<DriveLevelSetup>();
    if (setup && !setup->locals.empty() && setup->locals[0].stick) return setup->locals[0].stick.Get();
    return w.FindObjectOfType<Joystick>();
}

bool HudShown() {
    GUIManager* gui = GUIManager::Instance();
    return gui && gui->HUDMainCanvas && autoplay::PanelShown(Ref<GameObject>(gui->HUDMainCanvas->gameObject()));
}

}  // namespace

void DriveAutoPlayer::SetKey(Key k, bool down) {
    bool& held = keys_[static_cast<int>(k)];
    if (held == down) return;
    held = down;
    world().input().QueueKey(k, down);
}

bool DriveAutoPlayer::ZoneFor(const Vehicle& v, Vec3& zone) {
    // Each run goes for the rival zone that is nearest ahead of the car, as a driver picks the
    // throw in front of them; with several zones not the one just thrown at or backed off from,
    // so it never stays pressed against one fence.
    const DriveLevelSetup* setup = world().FindObjectOfType<DriveLevelSetup>();
    if (!setup) return false;
    const auto& rivals = setup->opponents;
    auto active = [&](int i) {
        return i >= 0 && i < static_cast<int>(rivals.size()) && rivals[static_cast<size_t>(i)].zone &&
               rivals[static_cast<size_t>(i)].zone->activeInHierarchy();
    };
    if (!active(target_)) {
        int count = 0;
        for (int i = 0; i < static_cast<int>(rivals.size()); ++i) count += active(i);
        if (count == 0) return false;
        Vec3 at = v.transform()->Position();
        at.y = 0;
        Vec3 forward = v.transform()->Forward();
        forward.y = 0;
        forward = math::Normalized(forward);
        float best = 1e9f;
        target_ = -1;
        for (int i = 0; i < static_cast<int>(rivals.size()); ++i) {
            if (!active(i) || (count > 1 && i == last_)) continue;
            Vec3 to = rivals[static_cast<size_t>(i)].zone->transform()->Position() - at;
            to.y = 0;
            const float d = math::Magnitude(to);
            const float turn = d > 0.01f ? std::acos(math::Clamp(glm::dot(forward, to / d), -1, 1)) * kRad2Deg : 0.f;
            const float cost = d + 0.15f * turn;
            if (cost < best) {
                best = cost;
                target_ = i;
            }
        }
        if (target_ < 0) return false;
        // A weaker eye now and then settles on another zone, even the one just thrown at.
        if (count > 1 && habits_ && habits_->wrongZone > 0 && hand_.Value() < habits_->wrongZone) {
            int other = hand_.Range(0, count - 1);
            for (int i = 0; i < static_cast<int>(rivals.size()); ++i) {
                if (!active(i) || i == target_) continue;
                if (other-- == 0) {
                    target_ = i;
                    ++wrongZones_;
                    break;
                }
            }
        }
    }
    zone = rivals[static_cast<size_t>(target_)].zone->transform()->Position();
    return true;
}

void DriveAutoPlayer::NextZone() {
    last_ = target_;
    target_ = -1;
}

Button* DriveAutoPlayer::ChooseButton() {
    const DriveLevelSetup* setup = world().FindObjectOfType<DriveLevelSetup>();
    // Only for a picture of the split screen does the game's own player change how many play, a
    // choice kept in the person's settings.
    const bool splitWanted = autoplay::PictureAsked(world(), "split");
    const int wanted = splitWanted && twoPlayerLevel > 0 && levelsStarted_ + 1 == twoPlayerLevel ? 2 : 1;
    Button* other = nullptr;
    for (Button* b : world().GetSystem<GuiSystem>().EnabledButtons()) {
        if (!autoplay::Tappable(b, world())) continue;
        if (b->gameObject()->name == "PlayersButton") {
            // A person sets the number of players before going; without a split picture to take,
            // the number the person chose stays.
            if (splitWanted && setup && setup->localPlayers() != wanted) return b;
            continue;
        }
        other = b;
    }
    return other;
}

void DriveAutoPlayer::Update() {
    const float dt = Time::DeltaTime();
    InputState& input = world().input();
    const DriveReferee* referee = world().FindObjectOfType<DriveReferee>();
    const bool playing = referee && referee->playing();
    if (playing && !wasPlaying_) ++levelsStarted_;
    wasPlaying_ = playing;

    if (phase_ == Phase::Tapping) {
        tap_.Lift(input);
        ++taps_;
        phase_ = Phase::Idle;
        return;
    }
    if (!playing) {
        if (phase_ == Phase::Holding) input.QueuePointerUp(pressAt_);
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) SetKey(static_cast<Key>(k), false);
        p2Holding_ = false;
        phase_ = Phase::Idle;
        // A button that goes for a moment is taken up again where the look left off.
        if (Button* b = ChooseButton(); b && tap_.Look(*b, tapDelay, dt, input)) phase_ = Phase::Tapping;
        return;
    }
    if (!HudShown()) return;
    Drive(dt);
    SecondPlayer(dt);
}

void DriveAutoPlayer::TakeHabits() {
    auto* skill = world().FindSystem<autoplay::AutoplaySkill>();
    habits_ = &HabitsFor(skill ? skill->profile().name : "expert");
    // The hand's own sequence, from the skill's seeded one: the same seed drives the same way.
    hand_.Seed(skill ? static_cast<uint64_t>(skill->Pick(1 << 30)) * 2654435761ULL + 17 : 17);
}

float DriveAutoPlayer::Normal() {
    const float u1 = std::fmax(hand_.Value(), 1e-6f), u2 = hand_.Value();
    return std::sqrt(-2.f * std::log(u1)) * std::cos(6.2831853f * u2);
}

void DriveAutoPlayer::NewRun() {
    const DriverHabits& h = *habits_;
    swayPhase_ = hand_.Range(0.f, 6.2831853f);
    drift_ = h.drift * hand_.Range(-1.f, 1.f);
    liftShift_ = h.releaseError > 0 ? h.releaseError * Normal() : 0.f;
    watchesMines_ = !(h.mineBlind > 0 && hand_.Value() < h.mineBlind);
    forgets_ = h.forget > 0 && hand_.Value() < h.forget;
    mindsArc_ = h.readsArc >= 1 || hand_.Value() < h.readsArc;
}

float DriveAutoPlayer::Thumb(const Vehicle& v, float seen, float dt) {
    const DriverHabits& h = *habits_;
    clock_ += dt;
    // The driver feels the car answer its own steering at once; a turn it did not steer for (a
    // knock, a bump, a spin) it takes in only `reaction` seconds later. Each frame keeps the part
    // of the car's turn that its own steering does not explain.
    Vec3 f = v.transform()->Forward();
    const float yaw = std::atan2(f.x, f.z) * kRad2Deg;
    float unsteered = 0;
    if (eyeCount_ > 0) unsteered = std::remainder(yaw - lastEyeYaw_, 360.f) - 2.f * dt * v.currentRotateTarget();
    lastEyeYaw_ = yaw;
    eyeAt_ = (eyeAt_ + 1) % static_cast<int>(eye_.size());
    eye_[static_cast<size_t>(eyeAt_)] = unsteered;
    eyeCount_ = std::min(eyeCount_ + 1, static_cast<int>(eye_.size()));
    float steer = seen;
    if (h.reaction > 0 && dt > 0) {
        // Not yet seen: the unsteered turn of the last `reaction` seconds.
        const int frames = std::min(static_cast<int>(std::lround(h.reaction / dt)), eyeCount_);
        float unseen = 0;
        for (int i = 0; i < frames; ++i)
            unseen += eye_[static_cast<size_t>((eyeAt_ - i + static_cast<int>(eye_.size())) % static_cast<int>(eye_.size()))];
        steer = math::Clamp(seen + unseen / 25.f, -1, 1);
    }
    steer *= h.reach;
    if (h.wobble > 0) steer += h.wobble * std::sin(6.2831853f * 0.55f * clock_ + swayPhase_);
    return math::Clamp(steer, -1, 1);
}

bool DriveAutoPlayer::RightMoment(const Vehicle& v, const BombRelease& release, Vec3 zone, Vec3 meant, float ahead) const {
    // Where the bomb would come down if let go `ahead` seconds on, the car going as it goes.
    Vec3 velocity = v.Velocity();
    if (math::Magnitude(velocity) <= 4.f) return false;
    Vec3 flat = velocity;
    flat.y = 0;
    const Vec3 holder = (release.bombHolder ? release.bombHolder->Position() : v.transform()->Position()) + flat * ahead;
    const float factor = ThrowFactor(release, 2.f);
    const Vec3 landing = LandingPoint(holder, velocity, factor);
    const float margin = arena::ZoneHalf * 0.8f;
    if (std::abs(landing.x - meant.x) >= margin || std::abs(landing.z - meant.z) >= margin) return false;
    // A low throw from too far out clips the fence's top: a hand that knows the arc waits until the
    // bomb would sail over.
    if (!mindsArc_) return true;
    return ClearsFence(holder, velocity, factor, zone, arena::ZoneHalf + 0.5f, 1.3f);
}

void DriveAutoPlayer::Drive(float dt) {
    InputState& input = world().input();
    Vehicle* v = LocalVehicle(world(), 0);
    Joystick* joystick = FirstStick(world());
    auto* release = v ? v->GetComponent<BombRelease>() : nullptr;
    auto* skill = world().FindSystem<autoplay::AutoplaySkill>();
    // The idle skill only taps the screens' buttons: the rivals play the level alone.
    if (skill && !skill->profile().plays) return;
    if (!habits_) TakeHabits();
    Vec3 zone;
    if (!v || !joystick || !release || !ZoneFor(*v, zone)) return;
    const DriverHabits& habits = *habits_;

    // What the eye makes of the road this frame: where to steer, mines it has noticed bending it.
    if (mines_.capacity() == 0) mines_.reserve(64);  // every mine on the field, at once
    mines_.clear();
    if (watchesMines_) world().FindGameObjectsWithTag("Mine", mines_);
    Vec3 meant = zone + scatter_;
    Vec3 aimAt = meant;
    if (drift_ != 0) {
        // A wandering line: off to one side of the straight way to the zone.
        Vec3 to = meant - v->transform()->Position();
        to.y = 0;
        if (math::Magnitude(to) > 6.f) aimAt += Vec3{to.z, 0, -to.x} / math::Magnitude(to) * drift_;
    }
    // Just after a throw the car is close to the zone and heading at its fence: it first runs
    // out past the zone's side, as a driver would, to come round for the next throw.
    if (phase_ == Phase::Holding && runOut_ > 0) {
        runOut_ -= dt;
        Vec3 at = v->transform()->Position();
        at.y = 0;
        if (math::Distance(at, runOutTo_) < 5.f) runOut_ = 0;
        else aimAt = runOutTo_;
    }
    // A mine is answered only once the eye has taken it in: the car runs on meanwhile.
    const float sight = habits.mineSight - math::Magnitude(v->Velocity()) * habits.reaction;
    if (sight < 1.f) mines_.clear();
    DriveAim aim = AimAt(*v, *release, aimAt, meant, arena::ZoneHalf, &mines_, std::max(sight, 1.f));
    // The hand lets go where it means the bomb to land, off the middle by its scatter, and a moment
    // early or late: early, it lifts for where the car will be a moment on; late, a moment after.
    const bool early = liftShift_ > 0;
    const bool right = RightMoment(*v, *release, zone, meant, early ? liftShift_ : 0.f);
    if (!early && liftShift_ < 0) {
        if (right && lateBy_ < 0) lateBy_ = -liftShift_;
        aim.release = false;
        if (lateBy_ >= 0) {
            lateBy_ -= dt;
            aim.release = lateBy_ <= 0;
        }
    } else {
        aim.release = right;
    }
    if (runOut_ > 0) aim.release = false;
    const float steer = Thumb(*v, phase_ == Phase::Backing ? 0.f : aim.steer, dt);

    switch (phase_) {
        case Phase::Idle:
        case Phase::Resting: {
            timer_ -= dt;
            if (phase_ == Phase::Resting && timer_ > 0) return;
            // The finger lands in the joystick's area, where the thumb rests.
            const Rect area = joystick->GetComponent<RectTransform>()->ScreenRect();
            pressAt_ = {area.x + area.width * 0.4f, area.y + area.height * 0.35f};
            input.QueuePointerDown(pressAt_);
            phase_ = Phase::Holding;
            held_ = 0;
            stuck_ = 0;
            knob_ = 0;
            turned_ = 0;
            lateBy_ = -1;
            // Where in the zone this throw goes: the middle for an expert, off it for a weaker hand.
            const Vec2 s = skill ? skill->AimScatter(1.f) : Vec2{0, 0};
            scatter_ = {s.x * 30.f, 0, s.y * 30.f};
            NewRun();
            return;
        }
        case Phase::Holding: {
            held_ += dt;
            float radius = 60;
            if (joystick->background) radius = joystick->background->ScreenRect().width * 0.5f * joystick->handleRange;
            // The knob goes right of the base to turn right; a little up, as a thumb pushes forward.
            knob_ = steer;
            input.QueuePointerMove(pressAt_ + Vec2{steer * radius * 0.95f, radius * 0.35f});
            if (aim.release && held_ > 0.35f && forgets_) {
                // Eyes on the road, the finger stays down: it comes round for another go.
                forgets_ = false;
                ++forgotten_;
                RunOutFrom(*v, zone);
                return;
            }
            if (aim.release && held_ > 0.35f) {
                input.QueuePointerUp(pressAt_);
                ++throws_;
                NextZone();
                // Going for the same zone again: round it first (another one is a run of its own).
                Vec3 next;
                if (ZoneFor(*v, next) && math::Distance(next, zone) < 0.1f) RunOutFrom(*v, zone);
                phase_ = Phase::Resting;
                timer_ = 0.2f + (skill ? skill->ReactionTime() * 0.5f : 0.f);
                return;
            }
            // Circling the zone on a line too wide to point at it: a driver straightens out, runs
            // off and comes back at it.
            Vec3 f = v->transform()->Forward();
            const float yaw = std::atan2(f.x, f.z) * kRad2Deg;
            if (held_ > dt && runOut_ <= 0) turned_ += std::abs(std::remainder(yaw - lastYaw_, 360.f));
            lastYaw_ = yaw;
            if (turned_ > 420.f && runOut_ <= 0) {
                turned_ = 0;
                RunOutFrom(*v, zone);
            }
            const float speed = math::Magnitude(v->Velocity());
            stuck_ = speed < 3.f && held_ > 1.f ? stuck_ + dt : 0;
            if (stuck_ > 0.8f) {
                input.QueuePointerUp(pressAt_);
                phase_ = Phase::Backing;
                timer_ = 1.2f;
                NextZone();
            }
            return;
        }
        case Phase::Backing:
            timer_ -= dt;
            SetKey(Key::Down, timer_ > 0);
            SetKey(Key::Left, timer_ > 0);
            if (timer_ <= 0) phase_ = Phase::Resting;
            return;
        case Phase::Tapping: return;
    }
}

void DriveAutoPlayer::RunOutFrom(const Vehicle& v, Vec3 zone) {
    // Past the side of the zone it threw at, on the side the car is already heading to.
    Vec3 at = v.transform()->Position();
    at.y = 0;
    Vec3 away = at - zone;
    away.y = 0;
    if (math::Magnitude(away) < 0.01f) away = {0, 0, -1};
    away = math::Normalized(away);
    Vec3 side{away.z, 0, -away.x};
    Vec3 forward = v.transform()->Forward();
    forward.y = 0;
    if (glm::dot(side, forward) < 0) side = -side;
    // Out in the open: past a side zone the strip between its fence and the wall is a trap.
    const float edge = arena::Half - 9.f;
    runOutTo_ = zone + side * 15.f;
    runOutTo_.x = math::Clamp(runOutTo_.x, -edge, edge);
    runOutTo_.z = math::Clamp(runOutTo_.z, -edge, edge);
    runOut_ = 3.f;
}

void DriveAutoPlayer::SecondPlayer(float dt) {
    Vehicle* v = LocalVehicle(world(), 1);
    auto* release = v ? v->GetComponent<BombRelease>() : nullptr;
    Vec3 zone;
    if (!v || !release || !ZoneFor(*v, zone)) {
        SetKey(Key::LeftShift, false);
        SetKey(Key::A, false);
        SetKey(Key::D, false);
        return;
    }
    if (p2Wait_ > 0) {
        p2Wait_ -= dt;
        return;
    }
    const DriveAim aim = AimAt(*v, *release, zone, zone, arena::ZoneHalf);
    if (!p2Holding_) {
        p2Holding_ = true;
        SetKey(Key::LeftShift, true);
        return;
    }
    SetKey(Key::A, aim.steer < -0.25f);
    SetKey(Key::D, aim.steer > 0.25f);
    if (aim.release) {
        SetKey(Key::LeftShift, false);
        SetKey(Key::A, false);
        SetKey(Key::D, false);
        p2Holding_ = false;
        p2Wait_ = 0.4f;
    }
}

// --- the scene's entry --------------------------------------------------------------------------

void AddDriveAutoPlayer(World& world) { world.CreateObject("AutoPlayer")->AddComponent<DriveAutoPlayer>(); }

std::vector<SceneMoment> DriveMoments() {
    std::vector<SceneMoment> moments = autoplay::ScreenMoments();
    auto at = moments.begin() + 1;
    // Driving with the joystick held, the display up.
    at = moments.insert(at, SceneMoment{"drive", 30, [](World& w) {
        Vehicle* v = LocalVehicle(w, 0);
        Joystick* joystick = FirstStick(w);
        return v && joystick && joystick->IsHeld() && v->isDragging() && HudShown() && math::Magnitude(v->Velocity()) > 6.f;
    }});
    // A thrown bomb of the player's in the air.
    at = moments.insert(at + 1, SceneMoment{"bomb", 8, [](World& w) {
        Vehicle* v = LocalVehicle(w, 0);
        auto* release = v ? v->GetComponent<BombRelease>() : nullptr;
        GameObject* bomb = release ? release->readiedBomb() : nullptr;
        if (!bomb || !bomb->activeInHierarchy() || bomb->transform()->Parent() || !HudShown()) return false;
        auto* rb = bomb->GetComponent<RigidBody>();
        return rb && !rb->IsKinematic() && bomb->transform()->Position().y > 0.9f;
    }});
    // Two views on the screen, both cars out.
    moments.insert(at + 1, SceneMoment{"split", 40, [](World& w) {
        Vehicle* a = LocalVehicle(w, 0);
        Vehicle* b = LocalVehicle(w, 1);
        if (!a || !b || !HudShown()) return false;
        auto* ca = a->GetComponent<VehicleCamera>();
        auto* cb = b->GetComponent<VehicleCamera>();
        return ca && cb && ca->vehicleCamera && cb->vehicleCamera && ca->vehicleCamera->isActiveAndEnabled() &&
               cb->vehicleCamera->isActiveAndEnabled() && ca->vehicleCamera->rect.height < 0.6f;
    }});
    return moments;
}

}  // namespace isle::bombdrive
