#pragma once
// Owns the running routines of a world and resumes them at their phase of the frame.

#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace isle {

class World;

// Fills the coroutine frame lists (done by the first scheduler; harmless again).
void PrepareRoutineFrames();

struct RoutineTask {
    RoutineId id = 0;
    Component* owner = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;  // the innermost routine waiting
    WaitKind wait = WaitKind::None;
    double until = 0;        // game or real time for the timed waits
    int64_t frame = 0;       // frame to resume at for frame waits
    int64_t physicsStep = 0; // physics step counter at the time of the wait
    bool running = false;
    bool killed = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world);
    ~RoutineScheduler();

    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAllOf(const Component* owner);
    // Stops the routines whose owner is no longer active in the hierarchy.
    void StopInactive();

    // Phases of the frame.
    void ResumeTimed();
    void ResumePhysics();
    void ResumeEndOfFrame();

    size_t Count() const;
    World& world() const { return world_; }

private:
    void Resume(RoutineTask* t);
    void Kill(RoutineTask* t);
    void Compact();
    template <class Pred> void ResumeWhere(Pred due);

    World& world_;
    std::vector<RoutineTask*> tasks_;
    std::vector<RoutineTask*> free_;
    RoutineId nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace isle
