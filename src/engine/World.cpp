/*
 * Owns the game objects and systems and drives them through each frame. Components waiting in
 * pendingAwake_ get Awake and OnEnable when the outermost build scope ends, or piece by piece
 * through ContinueBuild in a staged build. Enabling queues a component for Start, which must have
 * run before its frame hooks are called. Destruction first marks objects and components;
 * FlushDestroyed later takes them off the lists and frees them. Step fixes the order of physics,
 * updates, animation, drawing and cleanup.
 */
#include "engine/World.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace isle {

namespace {
std::vector<World*>& AliveWorlds() {
    static std::vector<World*> v;
    return v;
}
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

int World::NextSystemId() {
    static int next = 0;
    return next++;
}

World::World(WorldOptions options)
    : random_(options.seed), clock_(std::move(options.clock)), routines_(std::make_unique<RoutineScheduler>(*this)) {
    time_.captureFramerate = options.captureFramerate;
    // RealClock subtracts this start value, so each world's real time begins at about 0 whichever
    // clock is used.
    clockStart_ = clock_ ? clock_() : SteadySeconds();
    AliveWorlds().push_back(this);
    // Set before the systems are made, so that one asking for the current world while it is built
    // gets this one.
    current_ = this;
    systems_.reserve(64);
    systemOrder_.reserve(64);
    for (auto make : EverySystem()) make(*this);
}

std::vector<void (*)(World&)>& World::EverySystem() {
    static std::vector<void (*)(World&)> all;
    return all;
}

World::~World() {
    // OnDestroy hooks may use the free functions, which go to the current world.
    MakeCurrent();
    // Objects go while the systems they talk to still exist.
    for (size_t i = 0; i < objects_.size(); ++i) {
        // Only roots are picked, as DestroyNow walks down to the children itself. The loop goes by
        // index and reads the size again because a hook may create objects.
        GameObject* o = objects_[i].get();
        if (!o->IsDestroyed() && !o->transform()->Parent()) DestroyNow(o);
    }
    FlushDestroyed();
    buildWork_.clear();
    objects_.clear();
    routines_.reset();
    singletons_.clear();
    // Systems go in the reverse of their list order, so each one can still reach those listed
    // before it.
    for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) {
        for (auto& s : systems_)
            if (s.get() == *it) s.reset();
    }
    auto& alive = AliveWorlds();
    std::erase(alive, this);
    // The newest world still alive takes over.
    if (current_ == this) current_ = alive.empty() ? nullptr : alive.back();
}

// Runs the teardown hooks of all objects at once but leaves the memory in objects_, so that
// FreeSome can release it in pieces.
void World::Retire() {
    MakeCurrent();
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o->IsDestroyed() && !o->transform()->Parent()) DestroyNow(o);
    }
    // Every object is gone from here on: nothing may walk these lists again.
    behaviours_.clear();
    pendingStart_.clear();
    pendingAwake_.clear();
    destroyQueue_.clear();
    delayedDestroy_.clear();
    buildWork_.clear();
    staged_ = holdAwakes_ = false;
    // Left on, this would make a later FlushDestroyed free all the objects in one go.
    needsCompaction_ = false;
}

// Frees at least one object per call, if there is one, before asking whether to go on. True means
// that none are left.
bool World::FreeSome(const std::function<bool()>& more) {
    // The newest first: the lists objects unregister from are in creation order, so each leaves
    // from their end.
    while (!objects_.empty()) {
        objects_.pop_back();
        if (!more()) break;
    }
    return objects_.empty();
}

World& World::Require() {
    if (!current_) {
        std::fprintf(stderr, "isle: no world exists\n");
        std::abort();
    }
    return *current_;
}

void World::MakeCurrent() { current_ = this; }

double World::RealClock() const { return (clock_ ? clock_() : SteadySeconds()) - clockStart_; }

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->world_ = this;
    go->name = std::move(name);
    objects_.push_back(std::move(owned));
    ++objectsMade_;
    auto t = std::make_unique<Transform>();
    go->transform_ = t.get();
    t->gameObject_ = go;
    t->transform_ = t.get();
    // The transform is wired up by hand and counts as awoken, so AwakeComponent passes over it.
    t->awoken_ = true;
    go->components_.push_back(std::move(t));
    if (parent) {
        // Linked directly instead of through SetParent: a new object has no earlier world pose to
        // keep and no old parent to leave.
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->transform_->MarkDirty();
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    }
    return go;
}

GameObject* World::Instantiate(const Prefab& prefab, Transform* parent) {
    // Holds back the Awakes until the build function has returned, so they find the object with
    // all its components.
    BuildScope scope(*this);
    GameObject* go = CreateObject(prefab.Name() + "(Clone)", parent);
    go->tag = prefab.Tag();
    go->layer = prefab.Layer();
    if (prefab.build()) prefab.build()(*go);
    return go;
}

GameObject* World::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    // This outer scope keeps the depth above 0 when the inner Instantiate ends, so Awake already
    // sees the given position and rotation.
    BuildScope scope(*this);
    GameObject* go = Instantiate(prefab, parent);
    go->transform()->SetPositionAndRotation(position, rotation);
    return go;
}

void World::AwakePending(Component* c) {
    if (!c || c->IsDestroyed()) return;
    c->awakeQueued_ = false;
    // An inactive object's component leaves the queue without Awake; its flag is cleared above so
    // that it can be queued again.
    if (!c->gameObject_->activeInHierarchy()) return;
    AwakeComponent(c);
    RefreshComponent(c);
}

void World::EndBuild() {
    // Inner scopes only count down; the outermost one runs the Awakes.
    if (--buildDepth_ > 0) return;
    // During the first part of a staged build the list is kept for ContinueBuild.
    if (holdAwakes_) return;
    // Awake and OnEnable in the order the components were made; hooks may add more.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) AwakePending(pendingAwake_[i]);
    pendingAwake_.clear();
}

// staged_ lasts until all the work is done, while holdAwakes_ lasts only until the first
// ContinueBuild outside a build scope.
void World::BeginStagedBuild() {
    staged_ = true;
    holdAwakes_ = true;
    awakeCursor_ = 0;
    buildDone_ = 0;
}

// Each pass does one piece: a waiting Awake if there is one, else one step of the oldest build
// work. `more` is asked after each piece, so a call always gets at least one done once the scene's
// scope has closed. True means the build is complete.
bool World::ContinueBuild(const std::function<bool()>& more) {
    if (!staged_) return true;
    MakeCurrent();
    if (holdAwakes_ && buildDepth_ > 0) return false;  // still inside the scene's own build scope
    // From here on a build scope inside an Awake runs its Awakes at once, as in a plain build.
    holdAwakes_ = false;
    for (;;) {
        if (awakeCursor_ < pendingAwake_.size()) {
            // An Awake that makes objects runs every waiting Awake (EndBuild) and empties the list.
            AwakePending(pendingAwake_[awakeCursor_++]);
            ++buildDone_;
        } else if (!pendingAwake_.empty()) {
            // Emptying the list is no piece of work, so it goes round again without asking `more`.
            pendingAwake_.clear();
            awakeCursor_ = 0;
            continue;
        } else if (!buildWork_.empty()) {
            BuildWork& work = buildWork_.front();
            // The step may add work of its own at the back.
            bool finished = work.step();
            ++buildDone_;
            // Unfinished work counts one step fewer but never less than 1, so progress cannot
            // reach the end early. Work announced as 3 steps stands at 1/3 after its first call: 1
            // done, 2 left.
            if (finished) buildWork_.pop_front();
            else if (work.steps > 1) --work.steps;  // deque elements stay put when more is added
        } else {
            staged_ = false;
            buildDone_ = 0;
            return true;
        }
        if (!more()) return false;
    }
}

float World::BuildProgress() const {
    if (!staged_) return 1;
    // An Awake may have emptied the list while the cursor stood further on; the min keeps this
    // unsigned subtraction from wrapping round.
    size_t left = pendingAwake_.size() - std::min(awakeCursor_, pendingAwake_.size());
    for (const BuildWork& w : buildWork_) left += static_cast<size_t>(w.steps);
    const size_t total = buildDone_ + left;
    // With 3 Awakes done, 7 waiting and one piece of work of 5 steps this is 3 / 15 = 0.2.
    return total == 0 ? 0 : static_cast<float>(buildDone_) / static_cast<float>(total);
}

void World::AddBuildWork(int steps, std::function<bool()> step) {
    if (!step) return;
    // Outside a staged build the work is run to its end on the spot, so callers need not know
    // which kind of build they are in.
    if (!staged_) {
        while (!step()) {
        }
        return;
    }
    buildWork_.push_back({std::max(1, steps), std::move(step)});
}

void World::Register(Component* c) {
    // Components that opt out, as transforms and text labels do, are not walked in every frame
    // pass.
    if (c->receivesFrameHooks_) behaviours_.push_back(c);
}

void World::AwakeComponent(Component* c) {
    if (c->awoken_ || c->IsDestroyed()) return;
    // Set before the call, because an Awake that builds objects can make EndBuild go over the same
    // list again, and Awake must not run twice.
    c->awoken_ = true;
    c->Awake();
}

void World::RefreshComponent(Component* c) {
    if (!c->awoken_) return;
    GameObject* go = c->gameObject_;
    // The state the component should be in; what follows acts only where running_ differs from it.
    bool want = c->enabled_ && go->activeInHierarchy() && !c->IsDestroyed() && !go->IsDestroyed();
    if (want && !c->running_) {
        // started_ is not reset when a component is disabled, so Start runs once in its life,
        // however often it is enabled.
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            pendingStart_.push_back(c);
        }
        c->Enable();
    } else if (!want && c->running_) {
        c->Disable();
    }
}

void World::OnHierarchyDeactivated() { routines_->StopInactive(); }

void World::Destroy(GameObject* object, float delay) {
    if (!object || object->IsDestroyed() || object->pendingDestroy_) return;
    if (delay > 0) {
        // The delay runs in game time, so it stretches with the time scale. An object that is gone
        // before then leaves an empty Ref, which FlushDestroyed drops.
        delayedDestroy_.push_back({Ref<GameObject>(object), time_.time + delay});
        return;
    }
    // Makes a second Destroy in the same frame do nothing. The object itself goes on running until
    // the queue is flushed.
    object->pendingDestroy_ = true;
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* c) {
    if (!c || c->IsDestroyed()) return;
    if (dynamic_cast<Transform*>(c)) {
        Debug::LogError("A transform cannot be destroyed on its own; destroy its object");
        return;
    }
    GameObject* go = c->gameObject_;
    if (c->running_) c->Disable();
    // A component that never had Awake gets no OnDestroy either.
    if (c->awoken_) c->OnDestroy();
    routines_->StopAllOf(c);
    c->MarkDestroyed();
    // The component's memory stays until FlushDestroyed, which scans only the objects with this
    // flag.
    go->hasDestroyedComponents_ = true;
    needsCompaction_ = true;
}

// Does not wait for the end of the frame. The flush also carries out every other destroy that is
// queued or due.
void World::DestroyImmediate(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    DestroyNow(object);
    FlushDestroyed();
}

void World::DestroyNow(GameObject* root) {
    if (root->IsDestroyed()) return;
    // Cut from the parent first, so that a parent which lives on keeps no pointer to an object
    // about to be freed.
    if (Transform* p = root->transform_->parent_) {
        std::erase(p->children_, root->transform_);
        root->transform_->parent_ = nullptr;
        root->transform_->MarkDirty();
    }
    struct Walk {
        static void Run(World& w, GameObject* o) {
            // Children first, so a parent's OnDestroy finds them gone already.
            auto kids = o->transform_->children_;
            // Walks a copy of the child list, since hooks called on the way may change the
            // original.
            for (Transform* k : kids) Run(w, k->gameObject());
            for (auto& owned : o->components_) {
                Component* c = owned.get();
                if (c->IsDestroyed()) continue;
                if (c->running_) c->Disable();
                if (c->awoken_ && c != o->transform_) c->OnDestroy();
                w.routines_->StopAllOf(c);
                c->MarkDestroyed();
            }
            o->activeInHierarchy_ = false;
            // Marked last, so the object's own OnDestroy hooks still see it as not destroyed.
            o->MarkDestroyed();
        }
    };
    Walk::Run(*this, root);
    needsCompaction_ = true;
}

// Works in three stages: delayed destroys that are due go through Destroy, the queue is carried
// out, and then the marked objects and components are freed.
void World::FlushDestroyed() {
    // The index stays put after an erase, because the next entry slides into its place.
    for (size_t i = 0; i < delayedDestroy_.size();) {
        if (!delayedDestroy_[i].object) {
            delayedDestroy_.erase(delayedDestroy_.begin() + i);
        } else if (time_.time + 1e-6 >= delayedDestroy_[i].at) {
            GameObject* o = delayedDestroy_[i].object.Get();
            delayedDestroy_.erase(delayedDestroy_.begin() + i);
            Destroy(o);
        } else {
            ++i;
        }
    }
    // An OnDestroy hook may queue more objects; reading the size each time handles them in this
    // same pass. A child already destroyed with its parent is passed over by DestroyNow.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) DestroyNow(destroyQueue_[i]);
    destroyQueue_.clear();
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    auto gone = [](Component* c) { return !c || c->IsDestroyed(); };
    // The pointer lists are swept before any component is freed, because the test reads each
    // component.
    std::erase_if(behaviours_, gone);
    std::erase_if(pendingStart_, gone);
    std::erase_if(pendingAwake_, gone);
    for (auto& o : objects_) {
        // Destroyed objects are skipped here as they go whole, components included, below.
        if (o->IsDestroyed() || !o->hasDestroyedComponents_) continue;
        o->hasDestroyedComponents_ = false;
        std::erase_if(o->components_, [](auto& c) { return c->IsDestroyed(); });
    }
    // Children are freed with the rest; none of them is reachable any more.
    std::erase_if(objects_, [](auto& o) { return o->IsDestroyed(); });
}

size_t World::ObjectCount() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->IsDestroyed(); }));
}

// Returns the first match in objects_ and passes over inactive objects.
GameObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->IsDestroyed() && o->activeInHierarchy() && o->name == name) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->IsDestroyed() && o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    // Matches are added to what `out` already holds; the caller clears it if needed.
    for (auto& o : objects_)
        if (!o->IsDestroyed() && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
}

Component* World::GetSingleton(std::type_index type) const {
    for (auto& [t, ref] : singletons_)
        if (t == type) return ref.Get();
    return nullptr;
}

void World::SetSingleton(std::type_index type, Component* c) {
    for (auto& [t, ref] : singletons_)
        if (t == type) {
            ref = c;
            return;
        }
    singletons_.emplace_back(type, Ref<Component>(c));
}

// ---------------------------------------------------------------- frame

template <class F>
void World::ForEachBehaviour(F&& f) {
    // The count is taken once, so components registered during the pass wait for the next one.
    // Going by index stays valid when the list grows and moves.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (c->running_ && c->started_ && !c->IsDestroyed()) f(c);
    }
}

void World::RunStarts() {
    // The size is read each time, so components enabled by a Start get their own Start in this
    // same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->IsDestroyed()) continue;
        // Cleared even when Start is put off, or RefreshComponent would not queue the component
        // again.
        c->startQueued_ = false;
        if (!c->running_ || c->started_) continue;  // queued again when it is next enabled
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

void World::RunFixedUpdates() {
    ForEachBehaviour([](Component* c) { c->FixedUpdate(); });
}

void World::Step() {
    MakeCurrent();
    TimeState& t = time_;
    double real = RealClock();
    // Game time is summed in double so that capture-rate runs land exactly on their frame times.
    double exact = t.captureFramerate > 0 ? 1.0 / t.captureFramerate : std::max(0.0, real - t.realtimeSinceStartup);
    // The first frame has no earlier reading to measure from, so it takes a sixtieth of a second.
    if (t.captureFramerate <= 0 && t.frameCount == 0) exact = 1.0 / 60.0;
    // Caps a long stall: with the default maximum, a pause of 2 seconds moves the game on by a
    // third of a second, not by a burst of physics steps.
    exact = std::min(exact, static_cast<double>(t.maximumDeltaTime));
    const float dt = static_cast<float>(exact);
    t.realtimeSinceStartup = real;
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.time += exact * t.timeScale;
    t.unscaledTime += exact;

    // 1. input
    input_.BeginFrame(dt);

    // 2. physics steps
    RunStarts();
    // Kept because deltaTime holds the physics step length inside the loop and must be put back
    // for Update.
    const float frameDelta = t.deltaTime;
    // Physics catches up with game time in whole steps: from 0 to 0.05 with a step of 0.02 it runs
    // at 0.02 and 0.04, and the 0.01 left waits for a later frame. The small margin keeps rounding
    // from delaying a step that is due. At time scale 0 no game time is added.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-7) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        RunFixedUpdates();
        // Systems step after the FixedUpdate hooks, so what those hooks set counts in this step.
        for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnPhysicsStep(t.fixedDeltaTime);
        ++t.physicsStepCount;
        routines_->ResumePhysics();
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }

    // 3. Start, Update
    RunStarts();
    // The RunStarts just above lets components enabled during physics get Start before their first
    // Update.
    ForEachBehaviour([](Component* c) { c->Update(); });

    // 4. timed routines, tweens
    routines_->ResumeTimed();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnUpdate(t.deltaTime, t.unscaledDeltaTime);

    // 5. animators, LateUpdate
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnAnimate(t.deltaTime);
    // Comes after OnAnimate, so hooks such as the limb solver can adjust the animated pose before
    // it is drawn.
    ForEachBehaviour([](Component* c) { c->LateUpdate(); });

    // 6. drawing
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnDraw();

    // 7. end of frame
    routines_->ResumeEndOfFrame();
    // Runs after drawing, so an object queued for destruction in Update is still drawn this frame.
    FlushDestroyed();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnEndOfFrame();
}

// ---------------------------------------------------------------- free forms

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return World::Require().Instantiate(prefab, parent); }
GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    return World::Require().Instantiate(prefab, position, rotation, parent);
}
void Destroy(GameObject* object, float delay) {
    // Goes to the object's own world, which need not be the current one; null is ignored.
    if (object) object->world().Destroy(object, delay);
}
void Destroy(Component* component) {
    if (component) component->world().Destroy(component);
}

GameObject* Prefab::Instantiate(Transform* parent) const { return World::Require().Instantiate(*this, parent); }

}  // namespace isle
