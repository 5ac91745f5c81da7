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
    if (!record_ || record_->id != id_ || record_->killed) return nullptr;
    return record_;
}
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
Tween& Tween::OnComplete(std::function<void()> action) {
    if (auto* r = Live()) r->onComplete = std::move(action);
    return *this;
}
void Tween::Kill(bool complete) {
    if (auto* r = Live()) scheduler_->Finish(r, complete);
}
bool Tween::IsActive() const { return Live() != nullptr; }

// ---------------------------------------------------------------- scheduler

TweenScheduler::~TweenScheduler() {
    for (auto* r : active_) delete r;
    for (auto* r : free_) delete r;
}

Tween TweenScheduler::Add(Object* target, float duration, std::function<void(float, float)> apply,
                          std::function<void()> onStart) {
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
    r->hasTarget = target != nullptr;
    r->duration = duration < 0 ? 0 : duration;
    r->apply = std::move(apply);
    r->onStart = std::move(onStart);
    active_.push_back(r);
    return Tween(this, r);
}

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

void TweenScheduler::KillAll() {
    for (size_t i = 0; i < active_.size(); ++i) Finish(active_[i], false);
}

size_t TweenScheduler::ActiveCount() const {
    return static_cast<size_t>(std::count_if(active_.begin(), active_.end(), [](auto* r) { return !r->killed; }));
}

void TweenScheduler::OnUpdate(float dt, float unscaledDt) {
    const size_t n = active_.size();  // tweens made during this pass start on the next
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
            if (r->delayElapsed + 1e-6f < r->delay) continue;
            step = r->delayElapsed - r->delay;  // what is left of this frame after the delay
        }
        if (!r->started) {
            r->started = true;
            if (r->onStart) r->onStart();
        }
        r->elapsed += step;
        float t = r->duration <= 0 ? 1.f : std::min(r->elapsed / r->duration, 1.f);
        if (r->elapsed + 1e-6f >= r->duration) t = 1.f;
        if (r->apply) r->apply(t, Evaluate(r->ease, t));
        if (t >= 1.f) {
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
            active_[i]->id = 0;
            active_[i]->apply = nullptr;
            active_[i]->onStart = nullptr;
            active_[i]->onComplete = nullptr;
            active_[i]->target = nullptr;
            free_.push_back(active_[i]);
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
    if (t >= 1.f) return 0.f;
    if (vibrato <= 0) return std::sin(t * 3.14159265f);
    float swings = static_cast<float>(vibrato);
    float wave = std::sin(t * 3.14159265f * swings);
    if (wave < 0) wave *= elasticity;
    return wave * (1.f - t);
}

Vec3 ShakeOffset(float t, float strength, int vibrato, float randomness, bool fadeOut, Vec3& last, float& nextAt,
                 float duration) {
    float elapsed = t * duration;
    if (elapsed >= nextAt) {
        nextAt = elapsed + 1.f / std::max(1, vibrato);
        Vec3 dir = math::Normalized(EffectsRandom::Current().InsideUnitSphere());
        if (glm::length(last) > 1e-5f && randomness < 180.f) {
            // keep the new direction within `randomness` degrees of turning away from the last one
            Vec3 away = -math::Normalized(last);
            dir = math::Normalized(math::Slerp(away, dir, randomness / 180.f));
        }
        last = dir;
    }
    float s = fadeOut ? strength * (1.f - t) : strength;
    return last * s;
}
}  // namespace

Tween Tweens::LocalMove(Transform* tr, const Vec3& to, float duration) {
    auto from = std::make_shared<Vec3>();
    return S().Add(
        tr, duration, [tr, from, to](float, float e) { tr->SetLocalPosition(*from + (to - *from) * e); },
        [tr, from] { *from = tr->LocalPosition(); });
}

Tween Tweens::Move(Transform* tr, const Vec3& to, float duration) {
    auto from = std::make_shared<Vec3>();
    return S().Add(
        tr, duration, [tr, from, to](float, float e) { tr->SetPosition(*from + (to - *from) * e); },
        [tr, from] { *from = tr->Position(); });
}

Tween Tweens::LocalRotate(Transform* tr, const Vec3& toEuler, float duration) {
    auto from = std::make_shared<Quat>();
    Quat to = math::Euler(toEuler);
    return S().Add(
        tr, duration, [tr, from, to](float, float e) { tr->SetLocalRotation(glm::slerp(*from, to, e)); },
        [tr, from] { *from = tr->LocalRotation(); });
}

Tween Tweens::Rotate(Transform* tr, const Vec3& toEuler, float duration) {
    auto from = std::make_shared<Quat>();
    Quat to = math::Euler(toEuler);
    return S().Add(
        tr, duration, [tr, from, to](float, float e) { tr->SetRotation(glm::slerp(*from, to, e)); },
        [tr, from] { *from = tr->Rotation(); });
}

Tween Tweens::Scale(Transform* tr, const Vec3& to, float duration) {
    auto from = std::make_shared<Vec3>();
    return S().Add(
        tr, duration, [tr, from, to](float, float e) { tr->SetLocalScale(*from + (to - *from) * e); },
        [tr, from] { *from = tr->LocalScale(); });
}

Tween Tweens::PunchScale(Transform* tr, const Vec3& punch, float duration, int vibrato, float elasticity) {
    auto from = std::make_shared<Vec3>();
    return S()
        .Add(
            tr, duration,
            [tr, from, punch, vibrato, elasticity](float t, float) {
                tr->SetLocalScale(*from + punch * PunchCurve(t, vibrato, elasticity));
            },
            [tr, from] { *from = tr->LocalScale(); })
        .SetEase(Ease::Linear);
}

Tween Tweens::PunchPosition(Transform* tr, const Vec3& punch, float duration, int vibrato, float elasticity) {
    auto from = std::make_shared<Vec3>();
    return S()
        .Add(
            tr, duration,
            [tr, from, punch, vibrato, elasticity](float t, float) {
                tr->SetLocalPosition(*from + punch * PunchCurve(t, vibrato, elasticity));
            },
            [tr, from] { *from = tr->LocalPosition(); })
        .SetEase(Ease::Linear);
}

Tween Tweens::PunchRotation(Transform* tr, const Vec3& punch, float duration, int vibrato, float elasticity) {
    auto from = std::make_shared<Quat>();
    return S()
        .Add(
            tr, duration,
            [tr, from, punch, vibrato, elasticity](float t, float) {
                tr->SetLocalRotation(*from * math::Euler(punch * PunchCurve(t, vibrato, elasticity)));
            },
            [tr, from] { *from = tr->LocalRotation(); })
        .SetEase(Ease::Linear);
}

namespace {
struct ShakeState {
    Vec3 start{0};
    Quat startRot{1, 0, 0, 0};
    Vec3 last{0};
    float nextAt = 0;
};
}  // namespace

Tween Tweens::ShakeScale(Transform* tr, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    auto st = std::make_shared<ShakeState>();
    return S()
        .Add(
            tr, duration,
            [=](float t, float) {
                Vec3 o = t >= 1.f ? Vec3(0) : ShakeOffset(t, strength, vibrato, randomness, fadeOut, st->last, st->nextAt, duration);
                tr->SetLocalScale(st->start + o);
            },
            [tr, st] { st->start = tr->LocalScale(); })
        .SetEase(Ease::Linear);
}

Tween Tweens::ShakePosition(Transform* tr, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    auto st = std::make_shared<ShakeState>();
    return S()
        .Add(
            tr, duration,
            [=](float t, float) {
                Vec3 o = t >= 1.f ? Vec3(0) : ShakeOffset(t, strength, vibrato, randomness, fadeOut, st->last, st->nextAt, duration);
                tr->SetLocalPosition(st->start + o);
            },
            [tr, st] { st->start = tr->LocalPosition(); })
        .SetEase(Ease::Linear);
}

Tween Tweens::ShakeRotation(Transform* tr, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    auto st = std::make_shared<ShakeState>();
    return S()
        .Add(
            tr, duration,
            [=](float t, float) {
                Vec3 o = t >= 1.f ? Vec3(0) : ShakeOffset(t, strength, vibrato, randomness, fadeOut, st->last, st->nextAt, duration);
                tr->SetLocalRotation(st->startRot * math::Euler(o));
            },
            [tr, st] { st->startRot = tr->LocalRotation(); })
        .SetEase(Ease::Linear);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> action, bool ignoreTimeScale) {
    return S().Add(nullptr, 0, nullptr).SetDelay(delay).SetUpdate(ignoreTimeScale).OnComplete(std::move(action));
}

Tween Tweens::Text(TextLabel* label, std::string to, float duration, bool richText, bool scramble) {
    label->richText = richText;
    return S()
        .Add(label, duration,
             [label, to, scramble](float, float e) {
                 size_t n = to.size();
                 size_t shown = e >= 1.f ? n : static_cast<size_t>(std::floor(e * static_cast<float>(n)));
                 std::string s = to.substr(0, shown);
                 if (scramble)
                     for (size_t i = shown; i < n; ++i) s += static_cast<char>('0' + EffectsRandom::Current().Range(0, 10));
                 label->text = std::move(s);
             })
        .SetEase(Ease::Linear);
}

Tween Tweens::Fade(CanvasGroup* group, float to, float duration) {
    auto from = std::make_shared<float>();
    return S().Add(
        group, duration, [group, from, to](float, float e) { group->alpha = *from + (to - *from) * e; },
        [group, from] { *from = group->alpha; });
}

Tween Tweens::Float(Object* target, float from, float to, float duration, std::function<void(float)> set) {
    return S().Add(target, duration, [from, to, set = std::move(set)](float, float e) { set(from + (to - from) * e); });
}

Tween Tweens::ColorTo(Object* target, Color from, Color to, float duration, std::function<void(Color)> set) {
    return S().Add(target, duration,
                   [from, to, set = std::move(set)](float, float e) { set(Color::Lerp(from, to, e)); });
}

int Tweens::Kill(const Object* target, bool complete) {
    World* w = World::Current();
    if (!w) return 0;
    auto* s = w->FindSystem<TweenScheduler>();
    return s ? s->Kill(target, complete) : 0;
}

}  // namespace isle
