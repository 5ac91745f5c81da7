/*
 * Plays characters through state machines: chained builder calls fill a controller with states,
 * parameters and transitions, and each animator runs that shared plan with its own values. Bind
 * rebuilds the animator's parameters and state whenever the controller has changed, and the
 * setters, Play and Advance go through it first. The system walks its list of enabled animators
 * once a frame; for each, Advance takes at most one transition, moves the time, gathers the events
 * passed, delivers them to the object's components and poses. Receivers may call back into the
 * animator or switch others on and off, so both loops are written to stand changes under way.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Console.h"
#include "engine/GameObject.h"

namespace isle {

// ---------------------------------------------------------------- controller

AnimatorController& AnimatorController::State(std::string stateName, float length, bool loop,
                                              std::vector<AnimationClipEvent> events) {
    // The 1.f is the state's own speed, which Advance multiplies by the animator's.
    states.push_back({std::move(stateName), length, loop, 1.f, std::move(events)});
    return *this;
}

AnimatorController& AnimatorController::Trigger(std::string param) {
    parameters.push_back({std::move(param), AnimatorParameterType::Trigger, 0});
    return *this;
}

AnimatorController& AnimatorController::Bool(std::string param, bool defaultValue) {
    parameters.push_back({std::move(param), AnimatorParameterType::Bool, defaultValue ? 1.f : 0.f});
    return *this;
}

AnimatorController& AnimatorController::OnTrigger(std::string from, std::string to, std::string trigger) {
    transitions.push_back({std::move(from), std::move(to), {{AnimatorConditionKind::Trigger, std::move(trigger), true}}});
    return *this;
}

AnimatorController& AnimatorController::OnBool(std::string from, std::string to, std::string param, bool value) {
    transitions.push_back({std::move(from), std::move(to), {{AnimatorConditionKind::Bool, std::move(param), value}}});
    return *this;
}

// A clip end reads no parameter, so its name stays empty; ConditionsHold compares times instead.
AnimatorController& AnimatorController::OnClipEnd(std::string from, std::string to) {
    transitions.push_back({std::move(from), std::move(to), {{AnimatorConditionKind::ClipEnd, {}, true}}});
    return *this;
}

// With duplicate names the first state wins, and since transitions also go by name, a later one is
// never reached through them.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// Gives -1 only for a controller without states. A default name that matches nothing falls back to
// the first state, and Validate reports it.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    int i = FindState(defaultState);
    return i >= 0 ? i : 0;
}

// Only reports, changing nothing. An empty `from` passes as any state, and a parameter must match
// in type as well as name. Parameters named only by transitions are listed too, although Bind
// makes them.
std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    auto hasParam = [&](const std::string& n, AnimatorParameterType type) {
        for (auto& p : parameters)
            if (p.name == n && p.type == type) return true;
        return false;
    };
    if (!defaultState.empty() && FindState(defaultState) < 0)
        problems.push_back("default state '" + defaultState + "' does not exist");
    for (auto& t : transitions) {
        if (!t.from.empty() && FindState(t.from) < 0) problems.push_back("state '" + t.from + "' does not exist");
        if (FindState(t.to) < 0) problems.push_back("state '" + t.to + "' does not exist");
        for (auto& c : t.conditions) {
            if (c.kind == AnimatorConditionKind::Trigger && !hasParam(c.parameter, AnimatorParameterType::Trigger))
                problems.push_back("trigger '" + c.parameter + "' does not exist");
            if (c.kind == AnimatorConditionKind::Bool && !hasParam(c.parameter, AnimatorParameterType::Bool))
                problems.push_back("bool '" + c.parameter + "' does not exist");
        }
    }
    return problems;
}

// ---------------------------------------------------------------- parameters

int Animator::StringToHash(std::string_view name) {
    // This is 32-bit FNV-1a; the unsigned arithmetic wraps, as the hash needs.
    uint32_t h = 2166136261u;
    for (char c : name) {
        // Going through uint8_t keeps a byte above 127 from being sign-extended where char is
        // signed, so a name gets the same id everywhere.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Compares pointers and returns when nothing changed, so callers can run it freely. Another
// controller discards the parameter values and the playing state; a null one leaves no parameters
// and state -1.
void Animator::Bind() {
    if (bound_ == controller) return;
    bound_ = controller;
    params_.clear();
    state_ = -1;
    time_ = 0;
    if (!bound_) return;
    if (!bound_->states.empty()) Enter(bound_->DefaultStateIndex(), 0);
    for (auto& p : bound_->parameters)
        params_.push_back({p.name, StringToHash(p.name), p.type, p.defaultValue, p.defaultValue});
    // Parameters named only by transitions are made too, so content need not list each one.
    for (auto& t : bound_->transitions)
        for (auto& c : t.conditions) {
            // The lookup goes by name alone, so a name already declared with another type is not
            // added again.
            if (c.kind == AnimatorConditionKind::ClipEnd || FindParam(c.parameter)) continue;
            auto type = c.kind == AnimatorConditionKind::Trigger ? AnimatorParameterType::Trigger : AnimatorParameterType::Bool;
            params_.push_back({c.parameter, StringToHash(c.parameter), type, 0, 0});
        }
    // Room for the most events a step can pass, so firing them grows nothing in play.
    size_t most = 0;
    for (auto& s : bound_->states) most = std::max(most, s.events.size());
    eventScratch_.reserve(most * 2);
}

// Bind returns at once for an unchanged controller, so starting over needs its own path. Values
// are reset in place; the caller has checked that bound_ is not null.
void Animator::Restart() {
    state_ = -1;
    time_ = 0;
    if (!bound_->states.empty()) Enter(bound_->DefaultStateIndex(), 0);
    for (auto& p : params_) p.value = p.initial;
}

// Logs each missing name once per animator: a key such as "state:Jump" stays in warned_, so a call
// repeated every frame does not flood the console. The keys outlast a change of controller.
void Animator::Warn(std::string_view what, std::string_view name) const {
    std::string key = std::string(what) + ":" + std::string(name);
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Debug::LogWarning("Animator on " + gameObject()->name + ": " + std::string(what) + " '" + std::string(name) +
                      "' does not exist");
}

// Does not bind, being const, so nothing is found before the first Bind. It ignores the type,
// which callers check themselves.
const Animator::Param* Animator::FindParam(std::string_view name) const {
    for (auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

// Binds first, so a parameter can be set right after a controller is assigned, before any step.
// The pointer leads into params_ and is good only until Bind rebuilds that list.
Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type, bool warn) {
    Bind();
    for (auto& p : params_)
        if (p.name == name && p.type == type) return &p;
    if (warn) Warn("parameter", name);
    return nullptr;
}

Animator::Param* Animator::FindParam(int id, AnimatorParameterType type, bool warn) {
    Bind();
    for (auto& p : params_)
        if (p.hash == id && p.type == type) return &p;
    // A hash cannot be turned back into its name, so the warning shows the number.
    if (warn) Warn("parameter", "#" + std::to_string(id));
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (auto* p = FindParam(name, AnimatorParameterType::Trigger, true)) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = FindParam(name, AnimatorParameterType::Trigger, true)) p->value = 0;
}
void Animator::SetTrigger(int id) {
    if (auto* p = FindParam(id, AnimatorParameterType::Trigger, true)) p->value = 1;
}
void Animator::ResetTrigger(int id) {
    if (auto* p = FindParam(id, AnimatorParameterType::Trigger, true)) p->value = 0;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    auto* p = FindParam(name);
    return p && p->type == AnimatorParameterType::Trigger && p->value != 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = FindParam(name, AnimatorParameterType::Bool, true)) p->value = value ? 1.f : 0.f;
}
void Animator::SetBool(int id, bool value) {
    if (auto* p = FindParam(id, AnimatorParameterType::Bool, true)) p->value = value ? 1.f : 0.f;
}
bool Animator::GetBool(std::string_view name) const {
    auto* p = FindParam(name);
    return p && p->type == AnimatorParameterType::Bool && p->value != 0;
}
bool Animator::GetBool(int id) const {
    for (auto& p : params_)
        if (p.hash == id && p.type == AnimatorParameterType::Bool) return p.value != 0;
    return false;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = FindParam(name, AnimatorParameterType::Float, true)) p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
    auto* p = FindParam(name);
    return p && p->type == AnimatorParameterType::Float ? p->value : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    // Integers share the float field, which holds whole numbers exactly up to 16,777,216; larger
    // ones may be rounded.
    if (auto* p = FindParam(name, AnimatorParameterType::Int, true)) p->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    auto* p = FindParam(name);
    return p && p->type == AnimatorParameterType::Int ? static_cast<int>(p->value) : 0;
}
bool Animator::HasParameter(std::string_view name) const {
    // Without binding here, a controller assigned but not yet run would seem to have no
    // parameters.
    const_cast<Animator*>(this)->Bind();
    return FindParam(name) != nullptr;
}

// ---------------------------------------------------------------- states

bool Animator::HasState(std::string_view stateName) const { return controller && controller->FindState(stateName) >= 0; }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!bound_ || state_ < 0) return info;
    const AnimatorStateDef& s = bound_->states[state_];
    info.name = s.name;
    info.length = s.length;
    info.loop = s.loop;
    // time_ is not wrapped, so 5 seconds into a 2-second clip gives 2.5, looping or not. A state
    // without a clip reports 1, as if ended.
    info.normalizedTime = s.length > 0 ? time_ / s.length : 1.f;
    return info;
}

float Animator::GetCurrentClipLength() const {
    if (!bound_ || state_ < 0) return 0;
    return bound_->states[state_].length;
}

// Changes the state at once, but events and pose wait for the next Advance. That step tries
// transitions first, so one whose conditions already hold can leave the state before it is shown.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    Bind();
    if (!bound_) return;
    int i = bound_->FindState(stateName);
    if (i < 0) {
        Warn("state", stateName);
        return;
    }
    Enter(i, std::max(normalizedTime, 0.f) * bound_->states[i].length);
    // Enter marks the start events as due, and a jump into the clip takes that back: 0.5 of a
    // 2-second clip starts at 1 s, and an event at exactly 1 s is passed over this time.
    fresh_ = normalizedTime <= 0;
}

void Animator::Enter(int state, float time) {
    state_ = state;
    time_ = time;
    fresh_ = true;
}

// An empty list holds at once. A missing parameter, or one of another type, fails its condition
// even when the transition wants false.
bool Animator::ConditionsHold(const AnimatorTransitionDef& t) const {
    for (auto& c : t.conditions) {
        switch (c.kind) {
            case AnimatorConditionKind::Trigger: {
                auto* p = FindParam(c.parameter);
                if (!p || p->type != AnimatorParameterType::Trigger || p->value == 0) return false;
                break;
            }
            case AnimatorConditionKind::Bool: {
                auto* p = FindParam(c.parameter);
                if (!p || p->type != AnimatorParameterType::Bool || (p->value != 0) != c.value) return false;
                break;
            }
            case AnimatorConditionKind::ClipEnd: {
                const AnimatorStateDef& s = bound_->states[state_];
                // time_ keeps growing over loops, so in a looping state this holds from the end of
                // the first loop onwards.
                if (time_ < s.length) return false;
                break;
            }
        }
    }
    return true;
}

// Takes one transition at most, so a chain of states needs a step for each link. A trigger is
// cleared only by the transition taken; otherwise it stays set for a later step.
bool Animator::TryTransitions() {
    const auto& states = bound_->states;
    // Any-state transitions first, then the playing state's, each in the order written.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& t : bound_->transitions) {
            const bool any = t.from.empty();
            if (any != (pass == 0)) continue;
            if (!any && t.from != states[state_].name) continue;
            int to = bound_->FindState(t.to);
            if (to < 0) continue;
            // Without this, a bool that stays true would restart its own any-state target on every
            // step.
            if (any && to == state_ && !t.canTransitionToSelf) continue;
            if (!ConditionsHold(t)) continue;
            // The triggers that led here are used up.
            for (auto& c : t.conditions)
                if (c.kind == AnimatorConditionKind::Trigger)
                    for (auto& p : params_)
                        if (p.name == c.parameter && p.type == AnimatorParameterType::Trigger) p.value = 0;
            // Time past the old clip's end is dropped: a 1-second clip left at 1.03 s starts the
            // next one at 0.
            Enter(to, 0);
            return true;
        }
    }
    return false;
}

// Gathers event indices for Advance to deliver. The span leaves out `from` and includes `to`, so
// an event on the border of two steps fires once; includeFrom lets events at the very start of a
// state fire.
void Animator::FireEvents(float from, float to, bool includeFrom) {
    const AnimatorStateDef& s = bound_->states[state_];
    eventScratch_.clear();
    if (s.events.empty() || s.length <= 0) return;
    // Each loop of a looping clip fires its events again; a clip that has ended fires nothing more.
    const int firstLoop = s.loop ? static_cast<int>(std::floor(from / s.length)) : 0;
    // Limits a huge step to nine loops of events, the first and eight more.
    const int lastLoop = s.loop ? std::min(static_cast<int>(std::floor(to / s.length)), firstLoop + 8) : 0;
    for (int k = firstLoop; k <= lastLoop; ++k) {
        for (size_t i = 0; i < s.events.size(); ++i) {
            const AnimationClipEvent& e = s.events[i];
            if (e.time < 0 || e.time > s.length) continue;
            // For a looping 1-second clip with an event at 0.2, a step from 0.9 to 1.3 covers
            // loops 0 and 1: 0.2 is already past, 1.2 fires.
            const float at = static_cast<float>(k) * s.length + e.time;
            if ((at > from || (includeFrom && at == from)) && at <= to) eventScratch_.push_back(static_cast<int>(i));
        }
    }
}

void Animator::Pose() {
    if (!poseHook || !bound_ || state_ < 0) return;
    const AnimatorStateDef& s = bound_->states[state_];
    float t = time_;
    // At 2.5 s a looping 1-second clip is posed at 0.5, while one that does not loop holds its end
    // at 1.
    if (s.length > 0) t = s.loop ? std::fmod(time_, s.length) : std::min(time_, s.length);
    poseHook(*this, s.name, t);
}

void Animator::Advance(float dt) {
    if (!enabled()) return;
    Bind();
    if (!bound_ || bound_->states.empty()) return;
    if (state_ < 0) Enter(bound_->DefaultStateIndex(), 0);
    // Judges the time the last step reached, so a clip end passed in this step is acted on in the
    // next.
    TryTransitions();
    const AnimatorStateDef& s = bound_->states[state_];
    const float from = time_;
    // A negative speed holds the clip still rather than playing it backwards.
    const float step = std::max(dt * speed * s.speed, 0.f);
    time_ += step;
    const bool inclusive = fresh_;
    // Cleared before delivery, so a receiver that calls Play can set it again for the next step.
    fresh_ = false;
    FireEvents(from, time_, inclusive);
    if (!eventScratch_.empty()) {
        // Receivers may change this animator (set parameters, switch it off, swap its controller):
        // the controller and state the events came from are held for the delivery.
        AnimatorControllerRef held = bound_;
        // Looked up before delivery, since a receiver may enter another state and state_ would
        // then point to other events.
        const AnimatorStateDef& fired = held->states[state_];
        Ref<GameObject> self(gameObject());
        for (size_t i = 0; i < eventScratch_.size(); ++i) {
            const std::string& n = fired.events[eventScratch_[i]].name;
            GameObject* go = self.Get();
            // An animator switched off or put away by a receiver stops delivering.
            if (!go || IsDestroyed() || !isActiveAndEnabled()) break;
            // Indexed, with the size read anew, because a receiver may add components and move the
            // list.
            for (size_t k = 0; k < go->Components().size(); ++k) {
                Component* c = go->Components()[k].get();
                if (c->IsDestroyed()) continue;
                if (auto* r = dynamic_cast<AnimationEventReceiver*>(c)) r->OnAnimationEvent(n);
            }
        }
        eventScratch_.clear();
        if (!self || IsDestroyed()) return;
    }
    // Comes after the events, so a state played by a receiver is posed in this same step.
    Pose();
}

// ---------------------------------------------------------------- lifecycle

void Animator::OnEnable() {
    if (!registered_) {
        world().GetSystem<AnimatorSystem>().animators_.push_back(this);
        registered_ = true;
    }
    // A reused (pooled) character starts again from its default state.
    if (resetOnEnable_) {
        resetOnEnable_ = false;
        // The first enable comes here too, so values set before it return to their initial ones.
        if (bound_ && bound_ == controller) Restart();  // the same controller: its parameters stay made
        else Bind();
    }
}

void Animator::OnDisable() {
    if (registered_) {
        // The slot is nulled, not erased, because OnAnimate may be walking the list; erasing would
        // shift the others and skip one.
        if (auto* s = world().FindSystem<AnimatorSystem>()) std::replace(s->animators_.begin(), s->animators_.end(), this, static_cast<Animator*>(nullptr));
        registered_ = false;
    }
    // Switching only the animator off pauses it where it is; deactivating its object resets it.
    resetOnEnable_ = !gameObject()->activeInHierarchy();
}

void Animator::OnDestroy() {
    // Clears a slot still held at destruction, which would otherwise leave the system a dangling
    // pointer.
    if (registered_) {
        if (auto* s = world().FindSystem<AnimatorSystem>()) std::replace(s->animators_.begin(), s->animators_.end(), this, static_cast<Animator*>(nullptr));
        registered_ = false;
    }
}

void AnimatorSystem::OnAnimate(float dt) {
    const int64_t frame = world().time().frameCount;
    // Animators enabled during the step are appended and still run in it, so the size is read each
    // time.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a || a->advancedInFrame_ == frame) continue;
        // Set before Advance: an animator switched off and on by its own receivers gets a new slot
        // further on, and this mark stops a second run.
        a->advancedInFrame_ = frame;
        a->Advance(dt);
    }
    std::erase(animators_, nullptr);
}

}  // namespace isle
