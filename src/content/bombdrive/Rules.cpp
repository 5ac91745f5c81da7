/*
 * Runs a level of the bomb drive from events and per-frame updates. At LevelStart the set-up
 * copies the level's plan into opponents, hazards, spawners and clock, then arranges cameras,
 * sticks, buttons and keys for one or two people. SectionStart opens the referee, and the clock's
 * bare completion makes it compare the scores and raise the result. Meanwhile the small components
 * drive a car from a stick, score stars, and keep bombs, mines and crates going through their
 * enable and disable cycles.
 */
#include "content/bombdrive/Rules.h"

#include <algorithm>

#include "content/PlayerName.h"
#include "content/bombdrive/ComputerDriver.h"
#include "content/bombdrive/DriveScreens.h"
#include "content/bombdrive/Levels.h"
#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Settings.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "framework/Joystick.h"
#include "game/core/MyGameManager.h"
#include "game/enemies/MoveObstacle.h"
#include "game/ui/TimerWithProgress.h"
#include "game/vehicles/BombSpawnerMulti.h"
#include "game/vehicles/PhysicsObject.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleCamera.h"
#include "physics/Physics.h"

namespace isle::bombdrive {

// --- referee -------------------------------------------------------------------------------------

void DriveReferee::OnEvent(const GameEvent& e) {
    // Only SectionStart opens the referee, so a completion that arrives before it decides nothing.
    if (e.Is(events::SectionStart)) {
        open_ = true;
        return;
    }
    // A completion that carries a value is already a result, like the "Player" one raised below,
    // and must not be judged again.
    if (!open_ || !e.Is(events::SectionCompleted) || e.EventValue) return;
    // The clock ran out: the first completion of the level decides it, once.
    open_ = false;
    // open_ is cleared before the trigger because the result is delivered from inside this handler
    // and can come straight back here.
    ++decided_;
    const MyGameManager* gm = MyGameManager::Instance();
    // At 3 to 3 the level is lost, and so it is without a game manager.
    const bool won = gm && gm->scorePlayer() > gm->scoreEnemy();
    if (won) GameEvent::Trigger(events::SectionCompleted, "Player");
    else GameEvent::Trigger(MyGameManager::GAMEOVERSTR, "Player");
}

// --- level set-up --------------------------------------------------------------------------------

void DriveLevelSetup::Awake() {
    localPlayers_ = Settings::GetInt(LocalPlayers_PPK, 1) >= 2 ? 2 : 1;
}

// Awake has read the stored number by now, so the views can be right before the first LevelStart
// arrives.
void DriveLevelSetup::Start() {
    ApplyViews();
    SnapCameras();
}

void DriveLevelSetup::OnEvent(const LevelEvent& e) {
    if (e.EventType == LevelEventTypes::LevelStart) Apply();
}

// Apply changes the views without moving the cameras, so they are brought onto their cars here.
void DriveLevelSetup::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionPrepare) || e.Is(events::SectionStart)) SnapCameras();
}

void DriveLevelSetup::Apply() {
    // Past the last level the last is played again under its own number, as in every mode.
    const int levels = static_cast<int>(DriveLevels().size());
    // The clamped number is written back to the shared counter, so other readers see it too: 9
    // becomes 8 with nine levels.
    MyGameManager::CurLevelNum = std::clamp(MyGameManager::CurLevelNum, 0, levels - 1);
    const DrivePlan& plan = DrivePlanFor(MyGameManager::CurLevelNum);
    for (size_t i = 0; i < opponents.size(); ++i) {
        // A plan with 2 opponents turns on indexes 0 and 1 and turns off index 2 together with its
        // zone.
        const bool on = static_cast<int>(i) < plan.opponents;
        if (opponents[i].root) opponents[i].root->SetActive(on);
        if (opponents[i].zone) opponents[i].zone->SetActive(on);
        if (opponents[i].driver) {
            opponents[i].driver->skill = plan.skill;
            opponents[i].driver->rest = plan.rest;
        }
    }
    for (size_t i = 0; i < movers.size(); ++i) {
        if (!movers[i]) continue;
        movers[i]->moveTime = plan.moverTime;
        movers[i]->gameObject()->SetActive(static_cast<int>(i) < plan.movers);
    }
    if (snatcher) snatcher->SetActive(plan.snatcher);
    if (mines) {
        mines->MinFrequency = plan.mineMin;
        mines->MaxFrequency = plan.mineMax;
        // Levels without mines keep the spawner waiting for a level it never reaches.
        mines->SpawnStartAtLevel = plan.mines ? 0 : 1 << 30;
        mines->PreSpawnOnInit = plan.mines;
    }
    if (drops) {
        drops->MinFrequency = plan.dropMin;
        drops->MaxFrequency = plan.dropMax;
    }
    if (timer) timer->StartTime = plan.seconds;
    ApplyViews();
}

void DriveLevelSetup::SetLocalPlayers(int count) {
    // Zero or a negative count becomes 1, and anything above 2 becomes 2.
    localPlayers_ = count >= 2 ? 2 : 1;
    Settings::SetInt(LocalPlayers_PPK, localPlayers_);
    Settings::Save();
    ApplyViews();
    // Snapping comes after ApplyViews because it skips inactive cameras, and the second one may
    // only just have been switched on.
    SnapCameras();
}

namespace {
// A stick's touch area: the lower left of the screen for one person; on a split screen the left
// of each person's own half, the first person's above.
void PlaceStick(RectTransform& area, bool split, bool top) {
    if (!split) {
        area.anchorMin = area.anchorMax = {0, 0};
        area.anchoredPosition = {215, 235};
        area.sizeDelta = {430, 470};
        return;
    }
    const float bottom = top ? 0.5f : 0.f;
    // The anchors span half the screen's height, so the area follows the window's shape instead of
    // keeping a fixed 470.
    area.anchorMin = {0, bottom};
    area.anchorMax = {0, bottom + 0.5f};
    area.anchoredPosition = {215, 0};
    area.sizeDelta = {430, -24};  // a little short of the half, clear of the line between
}
}  // namespace

void DriveLevelSetup::ApplyViews() {
    // A split needs both the choice of two people and a second entry in locals. Everything below
    // is set for both cases, so calling this again after a switch back restores the single view.
    const bool split = localPlayers_ >= 2 && locals.size() >= 2;
    for (size_t i = 0; i < locals.size(); ++i) {
        const Local& l = locals[i];
        const bool on = i == 0 || split;
        if (l.root) l.root->SetActive(on);
        if (l.camera) {
            l.camera->view = !split ? View::Full : (i == 0 ? View::HalfTop : View::HalfBottom);
            l.camera->UpdateCamera();
            if (l.camera->vehicleCamera) l.camera->vehicleCamera->SetEnabled(on);
        }
        if (l.stick) {
            l.stick->gameObject()->SetActive(on);
            if (auto* area = l.stick->GetComponent<RectTransform>()) PlaceStick(*area, split, i == 0);
        }
        // Each person's JUMP on the right of their own half; alone, the first one at the lower right.
        if (l.jump) {
            l.jump->gameObject()->SetActive(on);
            // The first person's half is the upper one, so its button hangs from mid-screen;
            // otherwise it is anchored to the bottom edge.
            const float bottom = split && i == 0 ? 0.5f : 0.f;
            l.jump->anchorMin = l.jump->anchorMax = {1, bottom};
            l.jump->anchoredPosition = {-85, split ? 130.f : 150.f};
        }
        // Alone, the first person drives by any press on the screen; split, each by their own stick.
        if (l.stickDriver) l.stickDriver->SetEnabled(split && on);
        // This is the opposite of the stick driver's switch, so the first car has one source of
        // touch at a time.
        if (l.vehicle && i == 0) l.vehicle->readsPointer = !split;
        // Split, both names share the board's side, the first person's above the second's.
        if (l.name && i == 0) {
            if (auto* rect = l.name->GetComponent<RectTransform>()) rect->anchoredPosition.y = split ? 13.f : 0.f;
            ShowPlayerName(*l.name, "YOU", split ? kSplitNameSize : kNameSize, kNameSmallest);
        } else if (l.name) {
            l.name->gameObject()->SetActive(split);
        }
    }
    for (const Ref<TextLabel>& caption : playersCaptions)
        if (caption) caption->SetText(localPlayers_ >= 2 ? "2 PLAYERS" : "1 PLAYER");
    // Two people share the keyboard: arrows for the first, WASD for the second.
    if (!locals.empty() && locals[0].vehicle) {
        // Splitting frees W, A, S, D, Space, left Shift and B, which the first car uses when
        // alone.
        Vehicle& v = *locals[0].vehicle;
        v.accelerate = {Key::Up, split ? Key::None : Key::W};
        v.brake = {Key::Down, split ? Key::None : Key::S};
        v.steerLeft = {Key::Left, split ? Key::None : Key::A};
        v.steerRight = {Key::Right, split ? Key::None : Key::D};
        v.jump = {split ? Key::RightShift : Key::Space, Key::None};
        v.bombKey = split ? KeyBinding{Key::Return, Key::None} : KeyBinding{Key::LeftShift, Key::B};
    }
}

void DriveLevelSetup::SnapCameras() {
    for (const Local& l : locals)
        if (l.camera && l.camera->isActiveAndEnabled()) l.camera->Snap();
}

// --- a person's own stick ---------------------------------------------------------------------------

void StickDriver::Update() {
    // The touch state is passed on every frame, so letting go reaches the car as false; steering
    // is sent only while the stick is held.
    if (!vehicle || !stick) return;
    vehicle->ControlTouch(stick->IsHeld());
    if (stick->IsHeld()) vehicle->ControlSteer(stick->Horizontal());
}

// Update stops with the component, so a stick held at that moment would otherwise leave the car
// touched.
void StickDriver::OnDisable() {
    if (vehicle) vehicle->ControlTouch(false);
}

// --- props and pickups ---------------------------------------------------------------------------

void KickProps::OnCollisionEnter(const Collision& c) {
    if (!c.gameObject) return;
    auto* prop = c.gameObject->GetComponent<PhysicsObject>();
    auto* rb = GetComponent<RigidBody>();
    // The prop receives the velocity of this object's own body, so a faster run sends in a larger
    // value.
    if (prop && rb && c.gameObject->layer != Physics::IgnoreRaycastLayer) prop->Hit(rb->Velocity());
}

// Each enabling resets the age and makes the body kinematic, wiping what the last throw left
// behind.
void BombFuse::OnEnable() {
    age_ = 0;
    if (auto* rb = GetComponent<RigidBody>()) {
        rb->SetUseGravity(true);
        rb->SetKinematic(true);
    }
}

void BombFuse::Update() {
    auto* rb = GetComponent<RigidBody>();
    // A kinematic bomb is still being carried and does not age; the count starts once something
    // makes the body dynamic.
    if (!rb || rb->IsKinematic()) return;
    age_ += Time::DeltaTime();
    // With the default lifeTime the bomb goes after 4 seconds loose, or sooner if it drops below
    // height -5.
    if (age_ > lifeTime || transform()->Position().y < -5.f) gameObject()->SetActive(false);
}

void Knockback::OnEnable() {
    if (auto* rb = GetComponent<RigidBody>()) {
        rb->SetUseGravity(true);
        rb->SetKinematic(false);
    }
}

// The tag is read from the struck object itself, unlike SideOf, which reads the parent's. The push
// goes to that object's body, away from the mine's centre.
void Knockback::OnCollisionEnter(const Collision& c) {
    if (!c.gameObject || !c.rigidbody) return;
    if (!c.gameObject->CompareTag("Player") && !c.gameObject->CompareTag("Enemy")) return;
    c.rigidbody->AddExplosionForce(impulse, transform()->Position(), radius, 1.5f, ForceMode::Impulse);
}

namespace {
// Gives 1 for the people's side, -1 for the computer's and 0 for neither. Only the direct parent's
// tag counts, so a collider without a parent, or nested deeper, belongs to no side.
int SideOf(const Collider* other) {
    const Transform* parent = other ? other->gameObject()->transform()->Parent() : nullptr;
    if (!parent) return 0;
    if (parent->gameObject()->CompareTag("Player")) return 1;
    if (parent->gameObject()->CompareTag("Enemy")) return -1;
    return 0;
}
}  // namespace

void StarPoint::OnTriggerEnter(Collider* other) {
    // A star switched off earlier in the same physics step gives no second point to another
    // collider touching it.
    if (!gameObject()->activeInHierarchy()) return;
    const int side = SideOf(other);
    if (side > 0) GameEvent::Trigger(events::PointUser);
    else if (side < 0) GameEvent::Trigger(events::PointEnemy);
}

void BreakOnGround::OnCollisionEnter(const Collision& c) {
    if (c.gameObject && c.gameObject->CompareTag("Ground")) gameObject()->SetActive(false);
}

void Spin::Update() {
    // The turn is multiplied on the left, so it goes about the world's vertical even for a tilted
    // object: 90 degrees a second over 0.02 seconds is 1.8 degrees.
    transform()->SetRotation(math::Euler(0, degreesPerSecond * Time::DeltaTime(), 0) * transform()->Rotation());
}

}  // namespace isle::bombdrive
