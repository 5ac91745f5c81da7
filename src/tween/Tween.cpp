/*
 * Runs timed animations on objects. Each function in Tweens packs its target and end value into a
 * step, and TweenScheduler::Add queues it and returns a handle for delay, ease and actions.
 * OnUpdate advances the queued records, calls their steps with raw and eased progress, and then
 * recycles the ended ones. Killing only marks a record, which stays in the active list until that
 * sweep, so actions may add or kill tweens during a pass. Because records are reused, a handle
 * compares ids before it touches one.
 */
#include "tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/CanvasGroup.h"
#include "engine/Random.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"
#include "engine/EffectsRandom.h"

namespace isle {

// ---------------------------------------------------------------- handle

TweenRecord* Tween::Live() const {
    // Recycling sets the record's id to 0 and reuse gives it a new one, so an old handle cannot
    // reach a later tween in the same record. The records are deleted with the scheduler, so a
    // handle must not be used after that.
    if (!record_ || record_->id != id_ || record_->killed) return nullptr;
    return record_;
}
// Like the other setters, does nothing on an ended tween and still returns the handle, so a chain
// of calls goes on. A negative delay counts as none.
Tween& Tween::SetDelay(float s) {
    if (auto* r = Live()) r->delay = s < 0 ? 0 : s;
    return *this;
}
Tween& Tween::SetEase(Ease e) {
    if (auto* r = Live()) r->ease = e;
    return *this;
}
Tween& Tween::SetUpdate(bool realtime) {
    if (auto* r = Live()) r->realtime = realtime;
    return *this;
}
// Replaces an earlier action; the two are not chained.
Tween& Tween::OnComplete(TweenAction action) {
    if (auto* r = Live()) r->onComplete = std::move(action);
    return *this;
}
void Tween::Kill(bool complete) {
    if (auto* r = Live()) scheduler_->Finish(r, complete);
}
bool Tween::IsActive() const { return Live() != nullptr; }

// ---------------------------------------------------------------- scheduler

namespace {
// Records made with the scheduler, so the first tweens of play (a shake, a score) find one ready.
constexpr size_t kRecordsAtStart = 64;
// Made with the world: a first tween in the middle of a level makes no records then.
[[maybe_unused]] const bool kMadeWithEveryWorld = World::MakeInEveryWorld<TweenScheduler>();
// And the effects' numbers a shake draws from: the first shake of a level makes nothing.
[[maybe_unused]] const bool kEffectsWithEveryWorld = World::MakeInEveryWorld<EffectsRandom>();
}  // namespace

TweenScheduler::TweenScheduler(World& world) : WorldSystem(world) {
    active_.reserve(kRecordsAtStart);
    free_.reserve(kRecordsAtStart);
    for (size_t i = 0; i < kRecordsAtStart; ++i) free_.push_back(new TweenRecord);
}

// The scheduler owns its records, and each is in just one of the two lists.
TweenScheduler::~TweenScheduler() {
    for (auto* r : active_) delete r;
    for (auto* r : free_) delete r;
}

Tween TweenScheduler::Add(Object* target, float duration, TweenStep apply, TweenAction onStart) {
    TweenRecord* r;
    if (free_.empty()) {
        r = new TweenRecord;
    } else {
        r = free_.back();
        free_.pop_back();
        *r = TweenRecord{};
    }
    r->id = nextId_++;
    r->target = target;
    // Remembered apart from the reference, so that "never had a target" can be told from "the
    // target is gone" later.
    r->hasTarget = target != nullptr;
    // A duration of 0 finishes at the first step after the delay.
    r->duration = duration < 0 ? 0 : duration;
    r->apply = std::move(apply);
    r->onStart = std::move(onStart);
    active_.push_back(r);
    return Tween(this, r);
}

// Marked as killed before anything runs, so an action that kills the same tween again has no
// effect. With `complete` the tween jumps to its end: the start action if it never ran, the step
// at 1, then the completion action. When the target is gone, none of them runs.
void TweenScheduler::Finish(TweenRecord* r, bool complete) {
    if (r->killed) return;
    r->killed = true;
    if (complete && (!r->hasTarget || r->target)) {
        if (!r->started && r->onStart) r->onStart();
        if (r->apply) r->apply(1.f, 1.f);
        if (r->onComplete) {
            auto action = std::move(r->onComplete);
            action();
        }
    }
}

// The list's size is read anew at each turn, so a tween that a completion action adds for the same
// target is killed and counted too. Tweens made without a target never match, not even for a null
// `target`.
int TweenScheduler::Kill(const Object* target, bool complete) {
    int n = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenRecord* r = active_[i];
        if (!r->killed && r->hasTarget && r->target.Get() == target) {
            Finish(r, complete);
            ++n;
        }
    }
    return n;
}

// Ends everything without running steps or actions.
void TweenScheduler::KillAll() {
    for (size_t i = 0; i < active_.size(); ++i) Finish(active_[i], false);
}

// Killed records waiting for the sweep are left out.
size_t TweenScheduler::ActiveCount() const {
    return static_cast<size_t>(std::count_if(active_.begin(), active_.end(), [](auto* r) { return !r->killed; }));
}

void TweenScheduler::OnUpdate(float dt, float unscaledDt) {
    const size_t n = active_.size();  // tweens made during this pass start on the next
    // Goes by index because an action may call Add, which can move the list's storage. The records
    // are allocated one by one, so `r` stays valid.
    for (size_t i = 0; i < n; ++i) {
        TweenRecord* r = active_[i];
        if (r->killed) continue;
        if (r->hasTarget && !r->target) {
            r->killed = true;  // target gone: end quietly
            continue;
        }
        float step = r->realtime ? unscaledDt : dt;
        if (r->delayElapsed < r->delay) {
            r->delayElapsed += step;
            // The tolerance lets a delay end when its summed steps fall a rounding error short.
            // With a delay of 0.25 and steps of 0.1, the third step reaches 0.3 and the remaining
            // 0.05 goes into the tween.
            if (r->delayElapsed + 1e-6f < r->delay) continue;
            step = r->delayElapsed - r->delay;  // what is left of this frame after the delay
        }
        if (!r->started) {
            // Set before the call, so killing the tween with completion from inside its start
            // action does not run that action twice.
            r->started = true;
            if (r->onStart) r->onStart();
        }
        r->elapsed += step;
        float t = r->duration <= 0 ? 1.f : std::min(r->elapsed / r->duration, 1.f);
        // Again allows for rounding in the summed steps. Setting t to exactly 1 makes Evaluate
        // return 1, so the last step gets the end value whatever the ease.
        if (r->elapsed + 1e-6f >= r->duration) t = 1.f;
        // The step gets both values: moves and fades use the eased one, while punches and shakes
        // use raw t.
        if (r->apply) r->apply(t, Evaluate(r->ease, t));
        if (t >= 1.f) {
            // Marked first, so inside the completion action the tween's own handle already reads
            // as inactive, and the action is free to start a new tween.
            r->killed = true;
            if (r->onComplete) {
                auto action = std::move(r->onComplete);
                r->onComplete = nullptr;
                action();
            }
        }
    }
    // Recycle the ended ones; a handle to one reads as ended through its id.
    for (size_t i = 0; i < active_.size();) {
        if (active_[i]->killed) {
            // Clearing the id cuts off old handles. Dropping the functions releases what they
            // captured now, not when the record is next used.
            active_[i]->id = 0;
            active_[i]->apply = nullptr;
            active_[i]->onStart = nullptr;
            active_[i]->onComplete = nullptr;
            active_[i]->target = nullptr;
            free_.push_back(active_[i]);
            // The next record slides into this place, so the index stays. The others keep the
            // order in which they were added, so of two tweens that write the same property the
            // later one still has the last word.
            active_.erase(active_.begin() + i);
        } else {
            ++i;
        }
    }
}

// ---------------------------------------------------------------- kinds

namespace {
TweenScheduler& S() { return World::Require().GetSystem<TweenScheduler>(); }

// Offset of a punch at t: out to the punch and back, the swings shrinking towards the end.
float PunchCurve(float t, int vibrato, float elasticity) {
    // Exactly 0 at the end, so the target returns to where it started.
    if (t >= 1.f) return 0.f;
    if (vibrato <= 0) return std::sin(t * 3.14159265f);
    float swings = static_cast<float>(vibrato);
    // `vibrato` is the number of half swings, every second one to the opposite side and scaled by
    // `elasticity`. With 2 and 0.5, the curve is 0.75 at t = 0.25 and -0.125 at t = 0.75.
    float wave = std::sin(t * 3.14159265f * swings);
    if (wave < 0) wave *= elasticity;
    return wave * (1.f - t);
}

// Holds one direction until `nextAt`, then draws another, up to `vibrato` times a second; values
// below 1 count as 1. `last` and `nextAt` belong to the caller and must survive from step to step.
// Between draws only the fading changes the offset.
Vec3 ShakeOffset(float t, float strength, int vibrato, float randomness, bool fadeOut, Vec3& last, float& nextAt,
                 float duration) {
    float elapsed = t * duration;
    if (elapsed >= nextAt) {
        nextAt = elapsed + 1.f / std::max(1, vibrato);
        Vec3 dir = math::Normalized(EffectsRandom::Current().InsideUnitSphere());
        if (glm::length(last) > 1e-5f && randomness < 180.f) {
            // keep the new direction within `randomness` degrees of turning away from the last one
            Vec3 away = -math::Normalized(last);
            // `randomness` sets how far the direction moves from straight back towards the random
            // one: 0 turns right around, 90 goes halfway. From 180 up this is skipped and the
            // random direction is used as drawn.
            dir = math::Normalized(math::Slerp(away, dir, randomness / 180.f));
        }
        last = dir;
    }
    float s = fadeOut ? strength * (1.f - t) : strength;
    return last * s;
}
}  // namespace

// Each kind keeps its start value inside its own step, taken at the first step (right after the
// delay, where a start action would run): no state shared through the heap.
Tween Tweens::LocalMove(Transform* tr, const Vec3& to, float duration) {
    // The step holds a plain pointer, which works because the scheduler checks the target before
    // it runs a step. `tr` must not be null, since Add takes null to mean "no target" and would
    // run the step anyway. An ease that goes past 1 carries the move beyond `to` for a while.
    return S().Add(tr, duration, [tr, to, from = Vec3(0), begun = false](float, float e) mutable {
        if (!begun) {
            from = tr->LocalPosition();
            begun = true;
        }
        tr->SetLocalPosition(from + (to - from) * e);
    });
}

Tween Tweens::Move(Transform* tr, const Vec3& to, float duration) {
    return S().Add(tr, duration, [tr, to, from = Vec3(0), begun = false](float, float e) mutable {
        if (!begun) {
            from = tr->Position();
            begun = true;
        }
        tr->SetPosition(from + (to - from) * e);
    });
}

Tween Tweens::LocalRotate(Transform* tr, const Vec3& toEuler, float duration) {
    // Converted once, and slerp then takes the shorter way round: from 0 to 350 degrees it turns
    // 10 degrees backwards, and a full turn of 360 shows no movement.
    Quat to = math::Euler(toEuler);
    return S().Add(tr, duration, [tr, to, from = Quat(1, 0, 0, 0), begun = false](float, float e) mutable {
        if (!begun) {
            from = tr->LocalRotation();
            begun = true;
        }
        tr->SetLocalRotation(glm::slerp(from, to, e));
    });
}

Tween Tweens::Rotate(Transform* tr, const Vec3& toEuler, float duration) {
    Quat to = math::Euler(toEuler);
    return S().Add(tr, duration, [tr, to, from = Quat(1, 0, 0, 0), begun = false](float, float e) mutable {
        if (!begun) {
            from = tr->Rotation();
            begun = true;
        }
        tr->SetRotation(glm::slerp(from, to, e));
    });
}

Tween Tweens::Scale(Transform* tr, const Vec3& to, float duration) {
    return S().Add(tr, duration, [tr, to, from = Vec3(0), begun = false](float, float e) mutable {
        if (!begun) {
            from = tr->LocalScale();
            begun = true;
        }
        tr->SetLocalScale(from + (to - from) * e);
    });
}

Tween Tweens::PunchScale(Transform* tr, const Vec3& punch, float duration, int vibrato, float elasticity) {
    // The step ignores the eased value because PunchCurve is already the whole shape, so another
    // ease set on the handle changes nothing. The same holds for the other punches and the shakes.
    return S()
        .Add(tr, duration,
             [tr, punch, vibrato, elasticity, from = Vec3(0), begun = false](float t, float) mutable {
                 if (!begun) {
            from = tr->LocalScale();
            begun = true;
        }
                 tr->SetLocalScale(from + punch * PunchCurve(t, vibrato, elasticity));
             })
        .SetEase(Ease::Linear);
}

Tween Tweens::PunchPosition(Transform* tr, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return S()
        .Add(tr, duration,
             [tr, punch, vibrato, elasticity, from = Vec3(0), begun = false](float t, float) mutable {
                 if (!begun) {
            from = tr->LocalPosition();
            begun = true;
        }
                 tr->SetLocalPosition(from + punch * PunchCurve(t, vibrato, elasticity));
             })
        .SetEase(Ease::Linear);
}

Tween Tweens::PunchRotation(Transform* tr, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return S()
        .Add(tr, duration,
             [tr, punch, vibrato, elasticity, from = Quat(1, 0, 0, 0), begun = false](float t, float) mutable {
                 if (!begun) {
            from = tr->LocalRotation();
            begun = true;
        }
                 // Multiplied on the right, so the punch turns about the axes of the starting
                 // rotation. The curve scales the angles before they become a rotation.
                 tr->SetLocalRotation(from * math::Euler(punch * PunchCurve(t, vibrato, elasticity)));
             })
        .SetEase(Ease::Linear);
}

namespace {
// A shake's settings and where it is, kept inside its step.
struct Shake {
    // The first five fields are filled by position in the Shake{...} lists below, so their order
    // must not change.
    float duration, strength;
    int vibrato;
    float randomness;
    bool fadeOut;
    bool begun = false;
    Vec3 last{0};
    // At 0 the first step draws a direction at once. Counted in seconds of the tween, without its
    // delay.
    float nextAt = 0;
    Vec3 Offset(float t) {
        // No offset at the end, so the target lands on its start value even when the shake does
        // not fade.
        return t >= 1.f ? Vec3(0) : ShakeOffset(t, strength, vibrato, randomness, fadeOut, last, nextAt, duration);
    }
};
}  // namespace

Tween Tweens::ShakeScale(Transform* tr, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return S()
        .Add(tr, duration,
             [tr, sh = Shake{duration, strength, vibrato, randomness, fadeOut}, start = Vec3(0)](float t, float) mutable {
                 if (!sh.begun) {
            start = tr->LocalScale();
            sh.begun = true;
        }
                 tr->SetLocalScale(start + sh.Offset(t));
             })
        .SetEase(Ease::Linear);
}

Tween Tweens::ShakePosition(Transform* tr, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // Each step adds the offset to the stored start, not to the current position, so the shake
    // does not drift. Other changes to the position during the shake are overwritten.
    return S()
        .Add(tr, duration,
             [tr, sh = Shake{duration, strength, vibrato, randomness, fadeOut}, start = Vec3(0)](float t, float) mutable {
                 if (!sh.begun) {
            start = tr->LocalPosition();
            sh.begun = true;
        }
                 tr->SetLocalPosition(start + sh.Offset(t));
             })
        .SetEase(Ease::Linear);
}

Tween Tweens::ShakeRotation(Transform* tr, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return S()
        .Add(tr, duration,
             [tr, sh = Shake{duration, strength, vibrato, randomness, fadeOut},
              start = Quat(1, 0, 0, 0)](float t, float) mutable {
                 if (!sh.begun) {
            start = tr->LocalRotation();
            sh.begun = true;
        }
                 // Here the offset's three parts are read as Euler angles, so `strength` bounds an
                 // angle instead of a distance.
                 tr->SetLocalRotation(start * math::Euler(sh.Offset(t)));
             })
        .SetEase(Ease::Linear);
}

Tween Tweens::DelayedCall(float delay, TweenAction action, bool ignoreTimeScale) {
    // A tween with no length and no step: once the delay is over it finishes in the same pass and
    // runs `action`. It has no target, so Tweens::Kill does not find it; the returned handle can
    // cancel it.
    return S().Add(nullptr, 0, nullptr).SetDelay(delay).SetUpdate(ignoreTimeScale).OnComplete(std::move(action));
}

Tween Tweens::Text(TextLabel* label, std::string to, float duration, bool richText, bool scramble) {
    // Takes effect at once, even if a delay is set later; the text itself waits for the first
    // step.
    label->richText = richText;
    return S()
        .Add(label, duration,
             [label, to = std::move(to), scramble](float, float e) {
                 // Written into the label's own text, which keeps its room from step to step.
                 size_t n = to.size();
                 // Rounded down: at e = 0.5 a text of 5 shows 2. With `scramble` random digits
                 // fill the other 3 places, drawn anew at each step, so the length stays the same.
                 size_t shown = e >= 1.f ? n : static_cast<size_t>(std::floor(e * static_cast<float>(n)));
                 label->text.assign(to, 0, shown);
                 if (scramble)
                     for (size_t i = shown; i < n; ++i)
                         label->text += static_cast<char>('0' + EffectsRandom::Current().Range(0, 10));
             })
        .SetEase(Ease::Linear);
}

Tween Tweens::Fade(CanvasGroup* group, float to, float duration) {
    return S().Add(group, duration, [group, to, from = 0.f, begun = false](float, float e) mutable {
        if (!begun) {
            from = group->alpha;
            begun = true;
        }
        group->alpha = from + (to - from) * e;
    });
}

Tween Tweens::Float(Object* target, float from, float to, float duration, TweenSetter set) {
    // The start comes from the caller, so nothing is read from the target. `target` only ties the
    // tween to an object's life and lets Kill find it; null leaves it untied.
    return S().Add(target, duration,
                   [from, to, set = std::move(set)](float, float e) mutable { set(from + (to - from) * e); });
}

Tween Tweens::ColorTo(Object* target, Color from, Color to, float duration, TweenColorSetter set) {
    return S().Add(target, duration,
                   [from, to, set = std::move(set)](float, float e) mutable { set(Color::Lerp(from, to, e)); });
}

// Answers 0 when there is no current world or scheduler, so it may be called where starting a
// tween could not work.
int Tweens::Kill(const Object* target, bool complete) {
    World* w = World::Current();
    if (!w) return 0;
    auto* s = w->FindSystem<TweenScheduler>();
    return s ? s->Kill(target, complete) : 0;
}

}  // namespace isle
