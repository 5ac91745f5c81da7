/*
 * CheckRoutine polls the body's vertical speed and switches its drag between the falling and
 * rising values. A fall also starts SwingRoutine, which rocks the model's child for as long as
 * isFalling holds. Update separately turns the model along the velocity. Disabling lowers the
 * flags that both routines watch.
 */
#include "game/enemies/SlowDownRgb.h"

#include "tween/Tween.h"

namespace isle {

void SlowDownRgb::Start() {
    if (modelTrans && modelTrans->ChildCount() > 0) modelChildTrans = modelTrans->GetChild(0);
    rgbLocal = GetComponent<RigidBody>();
    if (rgbLocal) rgbLocal->drag = RisingDrag;
    shouldCheck = true;
    StartRoutine(CheckRoutine());
}

void SlowDownRgb::OnEnable() {
    if (shouldCheck) return;
    rotating = false;
    if (modelChildTrans) Tweens::LocalRotate(modelChildTrans.Get(), {-90, 0, 0}, 0.5f).SetEase(Ease::Linear);
    shouldCheck = true;
    StartRoutine(CheckRoutine());
    isFalling = true;
    StartSwing();
}

void SlowDownRgb::OnDisable() {
    shouldCheck = false;
    isFalling = false;
    // The stopped swing never reaches its own reset of this flag, and a flag left set would keep
    // CheckRoutine from starting the next swing.
    rotating = false;
    StopRoutine(routineSwing);
    routineSwing = 0;
}

void SlowDownRgb::StartCheck() {
    shouldCheck = true;
    StartRoutine(CheckRoutine());
}

void SlowDownRgb::StopChecking() { shouldCheck = false; }

void SlowDownRgb::StartSwing() {
    ++swingsStarted_;
    routineSwing = StartRoutine(SwingRoutine());
}

Routine SlowDownRgb::CheckRoutine() {
    co_await NextFrame();
    if (!shouldCheck) co_return;
    while (true) {
        if (rgbLocal) {
            // The current drag doubles as the state: once it equals FallingDrag this branch is
            // skipped, so a fall is handled once.
            if (rgbLocal->Velocity().y < 0 && rgbLocal->drag != FallingDrag) {
                co_await Wait(0.1f);
                if (!rgbLocal) co_return;
                rgbLocal->drag = FallingDrag;
                isFalling = true;
                if (!rotating) StartSwing();
            }
            if (rgbLocal->Velocity().y > 0 && rgbLocal->drag != RisingDrag) {
                rgbLocal->drag = RisingDrag;
                isFalling = false;
            }
        }
        if (!shouldCheck) co_return;
        // With the default of 20 the body is looked at about every 20 frames; StopChecking cuts
        // the count short at the next frame's end.
        for (int i = 0; i < checkingEachFrame && shouldCheck; ++i) co_await EndOfFrame();
        if (!shouldCheck) co_return;
    }
}

Routine SlowDownRgb::SwingRoutine() {
    rotating = true;
    co_await Wait(1.f);
    static constexpr float kAngles[4] = {-14, 0, 14, 0};
    // The child turns to -14, 0, 14 and 0 degrees in y, then over again, while x stays at -90.
    // Each wait slightly outlasts its 0.5 s tween, and isFalling is read only between steps, so a
    // step under way finishes before the child returns to rest.
    for (int i = 0; isFalling; i = (i + 1) % 4) {
        PointA.y = kAngles[i];
        if (modelChildTrans) Tweens::LocalRotate(modelChildTrans.Get(), PointA, 0.5f).SetEase(Ease::Linear);
        co_await Wait(0.501f);
    }
    if (modelChildTrans) Tweens::LocalRotate(modelChildTrans.Get(), {-90, 0, 0}, 0.5f).SetEase(Ease::Linear);
    rotating = false;
}

void SlowDownRgb::Update() {
    if (!modelTrans || !rgbLocal || !gameObject()->activeInHierarchy()) return;
    Vec3 v = rgbLocal->Velocity();
    // A zero velocity gives no direction to look along, so a resting body keeps its last facing.
    if (v != Vec3(0)) modelTrans->SetRotation(math::LookRotation(v, Vector3::up));
}

}  // namespace isle
