#pragma once
// An authored sequence of effects (a shake, a punch, a flash, particles, a sound) played together
// on a scene object. The game initialises it with an owner and plays it at a position.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace isle {

class FeedbackPlayer;
class GameObject;

// One effect of a FeedbackPlayer. Hooks default to nothing; an inactive step is skipped.
class FeedbackStep {
public:
    virtual ~FeedbackStep() = default;

    bool active = true;
    std::string label;

    virtual void Initialize(GameObject* /*owner*/) {}
    virtual void Play(Vec3 /*position*/, float /*intensity*/) {}
    virtual void Stop() {}
    virtual void Reset() {}

protected:
    // The component the step belongs to; steps start their routines on it.
    FeedbackPlayer* player() const { return player_; }
    GameObject* owner() const;

private:
    friend class FeedbackPlayer;
    FeedbackPlayer* player_ = nullptr;
};

class FeedbackPlayer : public Component {
public:
    FeedbackPlayer() { receivesFrameHooks_ = false; }

    // Played in order.
    std::vector<std::unique_ptr<FeedbackStep>> Feedbacks;

    template <class T, class Init>
    T* AddStep(Init&& init) {
        static_assert(std::is_base_of_v<FeedbackStep, T>);
        auto step = std::make_unique<T>();
        T* s = step.get();
        init(*s);
        s->player_ = this;
        Feedbacks.push_back(std::move(step));
        return s;
    }
    template <class T>
    T* AddStep() {
        return AddStep<T>([](T&) {});
    }

    void Initialization(GameObject* owner);
    // At the player's own position, full intensity.
    void PlayFeedbacks();
    void PlayFeedbacks(Vec3 position, float intensity = 1);
    void StopFeedbacks();
    void ResetFeedbacks();

    GameObject* Owner() const;
    bool initialized() const { return initialized_; }
    int playCount() const { return playCount_; }

private:
    Ref<GameObject> owner_;
    bool initialized_ = false;
    int playCount_ = 0;
};

}  // namespace isle
