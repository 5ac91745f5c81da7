#pragma once
// Character animation as a state machine. A controller (shared by every character built from one
// template) lists states with a clip length and events at set times, and the transitions between
// them; each animator keeps its own parameters, state and time. Animators advance in the frame's
// animation step, before LateUpdate: transitions first, then the clip's time, firing the events
// it passes, then the pose hook poses the bones. Triggers stay set until a transition uses them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"

namespace isle {

// A component that wants the clip events of the animator on its object.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // Runs inside the animation step, once for each event the playing clip passed; may set
    // animator parameters and change the scene.
    virtual void OnAnimationEvent(std::string_view name) = 0;
};

struct AnimationClipEvent {
    float time = 0;  // seconds into the clip
    std::string name;
};

struct AnimatorStateDef {
    std::string name;
    float length = 1;  // clip length in seconds; 0 for a state without a clip
    bool loop = true;
    float speed = 1;
    std::vector<AnimationClipEvent> events;
};

enum class AnimatorParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;  // bools: non-zero is true
};

enum class AnimatorConditionKind { Trigger, Bool, ClipEnd };

struct AnimatorCondition {
    AnimatorConditionKind kind = AnimatorConditionKind::Trigger;
    std::string parameter;  // trigger or bool name
    bool value = true;      // the bool's value the transition wants
};

struct AnimatorTransitionDef {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold; a clip end waits for the source clip's end
    bool canTransitionToSelf = false;           // for any-state transitions
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    std::vector<AnimatorParameterDef> parameters;
    std::string defaultState;  // empty: the first state

    // Builder helpers, for content that reads top to bottom.
    AnimatorController& State(std::string stateName, float length, bool loop = true,
                              std::vector<AnimationClipEvent> events = {});
    AnimatorController& Trigger(std::string param);
    AnimatorController& Bool(std::string param, bool defaultValue = false);
    AnimatorController& OnTrigger(std::string from, std::string to, std::string trigger);
    AnimatorController& OnBool(std::string from, std::string to, std::string param, bool value);
    AnimatorController& OnClipEnd(std::string from, std::string to);

    int FindState(std::string_view stateName) const;  // -1 when absent
    int DefaultStateIndex() const;
    // Messages about transitions that name states or parameters the controller lacks.
    std::vector<std::string> Validate() const;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

struct AnimatorStateInfo {
    std::string_view name;
    float normalizedTime = 0;  // whole part: loops done; 1 reached at a clip's end
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class AnimatorSystem;

class Animator : public Component {
public:
    Animator() { receivesFrameHooks_ = false; }

    AnimatorControllerRef controller;
    float speed = 1;
    // Poses the character's bones for the state and the time into its clip.
    std::function<void(Animator&, std::string_view state, float time)> poseHook;

    static int StringToHash(std::string_view name);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    // The same, by hashed name.
    void SetTrigger(int id);
    void ResetTrigger(int id);
    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    bool IsTriggerSet(std::string_view name) const;

    // Layer 0 is the only layer.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The playing clip's length in seconds; 0 when nothing plays.
    float GetCurrentClipLength() const;
    bool HasState(std::string_view stateName) const;
    // Jumps to a state at a normalized time, as a direct play call.
    void Play(std::string_view stateName, float normalizedTime = 0);

    // One animation step of `dt` game seconds; the animator system calls it.
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimatorSystem;
    struct Param {
        std::string name;
        int hash;
        AnimatorParameterType type;
        float value;
        float initial;  // its value when the animator starts again
    };
    void Bind();
    void Restart();
    Param* FindParam(std::string_view name, AnimatorParameterType type, bool warn);
    Param* FindParam(int id, AnimatorParameterType type, bool warn);
    const Param* FindParam(std::string_view name) const;
    void Warn(std::string_view what, std::string_view name) const;
    bool TryTransitions();
    bool ConditionsHold(const AnimatorTransitionDef& t) const;
    void Enter(int state, float time);
    void FireEvents(float from, float to, bool includeFrom);
    void Pose();

    AnimatorControllerRef bound_;  // the controller params_ were made from
    std::vector<Param> params_;
    int state_ = -1;
    float time_ = 0;       // seconds since the state was entered, scaled by the speeds
    bool fresh_ = false;   // events at the state's very start still to fire
    bool resetOnEnable_ = true;
    bool registered_ = false;
    int64_t advancedInFrame_ = -1;  // so one switched off and on inside the step is not run twice
    std::vector<int> eventScratch_;  // indices of the events passed this step
    mutable std::vector<std::string> warned_;
};

// Advances every enabled animator once a frame, in the animation step.
class AnimatorSystem : public WorldSystem {
public:
    explicit AnimatorSystem(World& w) : WorldSystem(w) {}
    void OnAnimate(float dt) override;
    int Count() const { return static_cast<int>(animators_.size()); }

private:
    friend class Animator;
    std::vector<Animator*> animators_;  // null where one left during the step
};

}  // namespace isle
