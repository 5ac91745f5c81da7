#pragma once
// Tweens: a property of a target animated over time, with a delay, an easing curve and a completion
// action. A tween whose target is gone ends quietly, without its completion action.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/InlineFunction.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "tween/Ease.h"

namespace isle {

class Transform;
class TextLabel;
class CanvasGroup;
class TweenScheduler;

// What a tween does each step and when it ends, kept inside its record: starting a tween takes
// nothing from the heap unless its captures are unusually large.
using TweenStep = InlineFunction<void(float t, float eased), 96>;
using TweenAction = InlineFunction<void(), 96>;
using TweenSetter = InlineFunction<void(float), 48>;
using TweenColorSetter = InlineFunction<void(Color), 48>;

struct TweenRecord {
    uint64_t id = 0;
    Ref<Object> target;
    bool hasTarget = false;  // a delayed call has none and never loses it
    float delay = 0;
    float duration = 0;
    float elapsed = 0;
    float delayElapsed = 0;
    Ease ease = Ease::OutQuad;
    bool realtime = false;
    bool started = false;
    bool killed = false;
    TweenAction onStart;  // captures the start value, after the delay
    TweenStep apply;
    TweenAction onComplete;
};

// Handle to a running tween; setters chain. Harmless once the tween has ended.
class Tween {
public:
    Tween() = default;
    Tween(TweenScheduler* s, TweenRecord* r) : scheduler_(s), record_(r), id_(r ? r->id : 0) {}

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Unaffected by the time scale (and by a paused game).
    Tween& SetUpdate(bool realtime);
    Tween& OnComplete(TweenAction action);
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    TweenRecord* Live() const;
    TweenScheduler* scheduler_ = nullptr;
    TweenRecord* record_ = nullptr;
    uint64_t id_ = 0;
};

class TweenScheduler final : public WorldSystem {
public:
    explicit TweenScheduler(World& world);
    ~TweenScheduler() override;

    Tween Add(Object* target, float duration, TweenStep apply, TweenAction onStart = {});
    // Ends every tween of `target`; with `complete` each jumps to its end and runs its action.
    int Kill(const Object* target, bool complete = false);
    void KillAll();
    size_t ActiveCount() const;

    void OnUpdate(float dt, float unscaledDt) override;

private:
    friend class Tween;
    void Finish(TweenRecord* r, bool complete);
    std::vector<TweenRecord*> active_;
    std::vector<TweenRecord*> free_;
    uint64_t nextId_ = 1;
    bool updating_ = false;
};

// The tween kinds the game uses, on the current world's scheduler.
struct Tweens {
    static Tween LocalMove(Transform* t, const Vec3& to, float duration);
    static Tween Move(Transform* t, const Vec3& to, float duration);
    static Tween LocalRotate(Transform* t, const Vec3& toEulerDegrees, float duration);
    static Tween Rotate(Transform* t, const Vec3& toEulerDegrees, float duration);
    static Tween Scale(Transform* t, const Vec3& to, float duration);
    // Out by `punch` and back, `vibrato` swings (0: a single out-and-back), swings shrink by `elasticity`.
    static Tween PunchScale(Transform* t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchPosition(Transform* t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchRotation(Transform* t, const Vec3& punchDegrees, float duration, int vibrato = 10,
                               float elasticity = 1);
    // Random offsets within `strength`, `vibrato` changes a second, within `randomness` degrees of the last.
    static Tween ShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    static Tween ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween DelayedCall(float delay, TweenAction action, bool ignoreTimeScale = false);
    // Reveals `to` from the left; unrevealed places show random digits while `scramble` is set.
    static Tween Text(TextLabel* label, std::string to, float duration, bool richText = true, bool scramble = false);
    static Tween Fade(CanvasGroup* group, float to, float duration);
    static Tween Float(Object* target, float from, float to, float duration, TweenSetter set);
    static Tween ColorTo(Object* target, Color from, Color to, float duration, TweenColorSetter set);
    static int Kill(const Object* target, bool complete = false);
};

}  // namespace isle
