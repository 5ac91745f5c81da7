#include "engine/Routine.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/World.h"

namespace isle {

// --- coroutine frames: size classes of 64 bytes, kept for reuse ---
// A freed frame goes on its class's list through its own first bytes, so freeing never allocates.
// The lists are filled before the first world runs: the game's routines take 80-200 bytes, and a
// knock-down, a throw or a shake starting its first routine of a class then finds a frame ready;
// the crowd run's largest field has more than a hundred bots, each with its routines, at once.
namespace {
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are recycled
struct FreeFrame {
    FreeFrame* next;
};
struct FrameLists {
    std::array<FreeFrame*, kClasses> lists{};
    FrameLists() {
        for (std::size_t c = 1; c < kClasses; ++c) {
            const int ready = c <= 4 ? 256 : c <= 16 ? 8 : 0;
            for (int i = 0; i < ready; ++i) Push(c, ::operator new(c * kClass));
        }
    }
    void Push(std::size_t c, void* p) { lists[c] = ::new (p) FreeFrame{lists[c]}; }
    void* Pop(std::size_t c) {
        FreeFrame* f = lists[c];
        if (!f) return nullptr;
        lists[c] = f->next;
        return f;
    }
};
// Never destroyed: routines ended while the program exits still hand their frames back.
FrameLists& FreeFrames() {
    static FrameLists* f = new FrameLists();
    return *f;
}
std::size_t ClassOf(std::size_t size) { return (size + kClass - 1) / kClass; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c < kClasses) {
        if (void* p = FreeFrames().Pop(c)) return p;
        return ::operator new(c * kClass);
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c < kClasses) {
        FreeFrames().Push(c, p);
        return;
    }
    ::operator delete(p);
}

void PrepareRoutineFrames() { FreeFrames(); }

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("A routine stopped on an error: ") + e.what());
    } catch (...) {
        Debug::LogError("A routine stopped on an unknown error");
    }
}

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double amount) {
    RoutineTask* t = h.promise().task;
    if (!t) return;
    World& w = World::Require();
    const TimeState& time = w.time();
    t->leaf = h;
    t->wait = kind;
    switch (kind) {
        case WaitKind::Seconds: t->until = time.time + amount; break;
        case WaitKind::Realtime: t->until = w.RealClock() + amount; break;
        case WaitKind::Frames: t->frame = time.frameCount + static_cast<int64_t>(amount); break;
        case WaitKind::PhysicsStep: t->physicsStep = time.physicsStepCount; break;
        default: break;
    }
}
}  // namespace detail

// --- scheduler ---

namespace {
// Tasks made with the scheduler, so the first routines of play find one ready (the crowd run's
// largest field runs a routine or two for each of its hundred bots).
constexpr size_t kTasksAtStart = 256;
}  // namespace

RoutineScheduler::RoutineScheduler(World& world) : world_(world) {
    PrepareRoutineFrames();
    tasks_.reserve(kTasksAtStart * 2);
    free_.reserve(kTasksAtStart * 2);
    for (size_t i = 0; i < kTasksAtStart; ++i) free_.push_back(new RoutineTask);
}

RoutineScheduler::~RoutineScheduler() {
    for (RoutineTask* t : tasks_) {
        if (!t) continue;
        t->root = Routine();
        delete t;
    }
    for (RoutineTask* t : free_) delete t;
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) return 0;
    if (owner && (owner->IsDestroyed() || !owner->gameObject()->activeInHierarchy())) {
        Debug::LogWarning("A routine cannot start on the inactive object \"" + owner->gameObject()->name + "\"");
        return 0;
    }
    RoutineTask* t;
    if (free_.empty()) {
        t = new RoutineTask;
    } else {
        t = free_.back();
        free_.pop_back();
        *t = RoutineTask{};
    }
    t->id = nextId_++;
    t->owner = owner;
    t->root = std::move(routine);
    t->root.handle().promise().task = t;
    t->leaf = t->root.handle();
    tasks_.push_back(t);
    RoutineId id = t->id;
    Resume(t);
    Compact();
    return id;
}

void RoutineScheduler::Resume(RoutineTask* t) {
    t->wait = WaitKind::None;
    t->running = true;
    ++depth_;
    t->leaf.resume();
    --depth_;
    t->running = false;
    if (t->killed || t->root.Done()) Kill(t);
}

void RoutineScheduler::Kill(RoutineTask* t) {
    t->killed = true;
    if (t->running) return;  // it stops itself; finished once the resume returns
    auto it = std::find(tasks_.begin(), tasks_.end(), t);
    if (it == tasks_.end()) return;
    *it = nullptr;
    dirty_ = true;
    t->owner = nullptr;
    t->root = Routine();  // destroys the frames, nested ones included
    free_.push_back(t);
}

void RoutineScheduler::Stop(RoutineId id) {
    if (id == 0) return;
    for (RoutineTask* t : tasks_)
        if (t && t->id == id) {
            Kill(t);
            break;
        }
    Compact();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (RoutineTask* t = tasks_[i]; t && t->owner == owner && !t->killed) Kill(t);
    Compact();
}

void RoutineScheduler::StopInactive() {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask* t = tasks_[i];
        if (!t || !t->owner || t->killed) continue;
        if (t->owner->IsDestroyed() || !t->owner->gameObject()->activeInHierarchy()) Kill(t);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (depth_ > 0 || !dirty_) return;
    std::erase(tasks_, nullptr);
    dirty_ = false;
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred due) {
    // Only the routines present when the pass began; one started now waits for its own time.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask* t = tasks_[i];
        if (!t || t->running || t->killed) continue;
        if (due(*t)) Resume(t);
    }
    Compact();
}

void RoutineScheduler::ResumeTimed() {
    const TimeState& time = world_.time();
    const double now = time.time;
    const double real = world_.RealClock();
    ResumeWhere([&](const RoutineTask& t) {
        switch (t.wait) {
            case WaitKind::Frames: return time.frameCount >= t.frame;
            case WaitKind::Seconds: return now + 1e-6 >= t.until;
            case WaitKind::Realtime: return real + 1e-6 >= t.until;
            default: return false;
        }
    });
}

void RoutineScheduler::ResumePhysics() {
    const int64_t step = world_.time().physicsStepCount;
    ResumeWhere([&](const RoutineTask& t) { return t.wait == WaitKind::PhysicsStep && step > t.physicsStep; });
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWhere([](const RoutineTask& t) { return t.wait == WaitKind::EndOfFrame; });
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](auto* t) { return t != nullptr; }));
}

}  // namespace isle
