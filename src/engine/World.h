#pragma once
// Everything of one running scene: its objects, time, input, console, random source, routines and
// the systems (physics, tweens, animators, drawing) that plug into its frame.
//
// One frame, in order:
//   1. input  2. physics steps (FixedUpdate, step, contacts, physics-step routines)
//   3. Start, then Update  4. timed routines, systems' OnUpdate (tweens)
//   5. systems' OnAnimate (animators), then LateUpdate  6. systems' OnDraw
//   7. end-of-frame routines, destroyed objects go, systems' OnEndOfFrame (pacing)

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"

namespace isle {

// A part of the engine that joins the world's frame. Hooks default to nothing.
class WorldSystem {
public:
    explicit WorldSystem(World& world) : world_(world) {}
    virtual ~WorldSystem() = default;
    virtual void OnPhysicsStep(float /*dt*/) {}
    virtual void OnUpdate(float /*dt*/, float /*unscaledDt*/) {}
    virtual void OnAnimate(float /*dt*/) {}
    virtual void OnDraw() {}
    virtual void OnEndOfFrame() {}
    World& world() const { return world_; }

private:
    World& world_;
};

struct WorldOptions {
    uint64_t seed = 1;
    int captureFramerate = 0;
    // Real clock in seconds; tests pass a clock that moves with the frames.
    std::function<double()> clock;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code talks to: the most recently made one still alive, or the one being stepped.
    static World* Current() { return current_; }
    static World& Require();
    void MakeCurrent();

    // --- objects ---
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // Deferred to the end of the frame (or `delay` game seconds later).
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    // Now, for teardown and tests; never from inside a hook of the object itself.
    void DestroyImmediate(GameObject* object);

    // Objects and components made inside a build scope get their Awake and OnEnable when the
    // outermost scope closes, in the order they were made, so builders can set fields first.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    struct BuildScope {
        World& w;
        explicit BuildScope(World& world) : w(world) { w.BeginBuild(); }
        ~BuildScope() { w.EndBuild(); }
    };

    // A scene built in stages, so the frames of a loading screen go on while it is prepared. After
    // BeginStagedBuild the outermost build scope makes the objects and leaves their Awakes, and the
    // work those Awakes leave (AddBuildWork), to ContinueBuild: the same calls in the same order as
    // a plain build, only spread over several calls.
    void BeginStagedBuild();
    // Runs what the staged build has left, one item after another, asking `more` after each; true
    // once nothing is left (at once outside a staged build).
    bool ContinueBuild(const std::function<bool()>& more);
    bool StagedBuildUnderWay() const { return staged_; }
    // The share of the staged build done, 0 to 1; it may step back as Awakes add work.
    float BuildProgress() const;
    // Work an Awake leaves to the rest of the build: `step` does one of about `steps` pieces a call
    // and returns true once it has nothing left. Outside a staged build it runs to the end at once.
    void AddBuildWork(int steps, std::function<bool()> step);

    // Active objects only, unless asked.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    size_t ObjectCount() const;
    // Objects made in this world so far, the destroyed ones included: a measure of building work
    // that is the same on every machine.
    int64_t ObjectsMade() const { return objectsMade_; }

    // A world let go of in slices, so the frame that replaces it stays short. Retire runs every
    // object's last hooks (OnDisable, OnDestroy) at once, after which nothing of it is reachable
    // (references read empty, routines stopped) and the world is never stepped again; FreeSome then
    // frees the objects a few at a time, asking `more` after each; true once none is left.
    void Retire();
    bool FreeSome(const std::function<bool()>& more);

    // --- frame ---
    // Runs one frame; the frame time comes from the capture frame rate or the real clock.
    void Step();
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    bool quitRequested = false;

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    InputState& input() { return input_; }
    Console& console() { return console_; }
    RandomSource& random() { return random_; }
    RoutineScheduler& routines() { return *routines_; }
    double RealClock() const;

    // --- systems ---
    template <class T> T& GetSystem();
    // Has every world from now on make its T as it is made, rather than at the T's first use (which
    // may fall in play). A module calls it once, for a system nearly every scene uses.
    template <class T> static bool MakeInEveryWorld() {
        EverySystem().push_back([](World& w) { w.GetSystem<T>(); });
        return true;
    }
    template <class T> T* FindSystem() const;

    // --- scene singletons ---
    Component* GetSingleton(std::type_index type) const;
    void SetSingleton(std::type_index type, Component* c);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void AwakeComponent(Component* c);
    void RefreshComponent(Component* c);  // calls OnEnable or OnDisable as its state asks
    void Register(Component* c);
    void OnHierarchyDeactivated();
    void DestroyNow(GameObject* object);
    void FlushDestroyed();
    void RunFixedUpdates();
    void RunStarts();
    template <class F> void ForEachBehaviour(F&& f);

    TimeState time_;
    InputState input_;
    Console console_;
    RandomSource random_;
    std::function<double()> clock_;
    double clockStart_ = 0;
    std::unique_ptr<RoutineScheduler> routines_;

    std::vector<std::unique_ptr<GameObject>> objects_;

    int64_t objectsMade_ = 0;
    std::vector<Component*> behaviours_;  // components with frame hooks, in creation order
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingAwake_;
    std::vector<GameObject*> destroyQueue_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    int buildDepth_ = 0;
    bool needsCompaction_ = false;
    void AwakePending(Component* c);
    bool staged_ = false;      // a staged build has Awakes or work left
    bool holdAwakes_ = false;  // the staged build's own scope leaves its Awakes to ContinueBuild
    size_t awakeCursor_ = 0;
    struct BuildWork {
        int steps;
        std::function<bool()> step;
    };
    std::deque<BuildWork> buildWork_;
    size_t buildDone_ = 0;

    std::vector<std::unique_ptr<WorldSystem>> systems_;  // indexed by system type id
    std::vector<WorldSystem*> systemOrder_;              // in creation order
    std::vector<std::pair<std::type_index, Ref<Component>>> singletons_;
    World* previous_ = nullptr;
    static inline World* current_ = nullptr;  // read inline: every event raise asks for it

    static int NextSystemId();
    static std::vector<void (*)(World&)>& EverySystem();
    template <class T> static int SystemId() {
        static const int id = NextSystemId();
        return id;
    }
};

template <class T> T* World::FindSystem() const {
    int id = SystemId<T>();
    return id < static_cast<int>(systems_.size()) ? static_cast<T*>(systems_[id].get()) : nullptr;
}

template <class T> T& World::GetSystem() {
    int id = SystemId<T>();
    if (id >= static_cast<int>(systems_.size())) systems_.resize(id + 1);
    if (!systems_[id]) {
        systems_[id] = std::make_unique<T>(*this);
        systemOrder_.push_back(systems_[id].get());
    }
    return *static_cast<T*>(systems_[id].get());
}

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    for (auto& o : objects_) {
        if (o->pendingDestroy_ || o->IsDestroyed()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (auto* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T> void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (auto& o : objects_) {
        if (o->IsDestroyed()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        o->GetComponents<T>(out);
    }
}

// Free forms for game code, on the current world.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);

}  // namespace isle
