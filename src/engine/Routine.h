#pragma once
// Resumable routines as C++20 coroutines. A member function returning Routine co_awaits one of the
// waits below, or another Routine (which runs to its end first).
//
// Keep each co_await a statement of its own: GCC 12-15 have miscompiled co_await inside ternaries,
// next to capturing lambdas and behind structured bindings.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/Coroutine.h"

namespace isle {

class Component;
struct RoutineTask;

using RoutineId = uint64_t;

enum class WaitKind : uint8_t { None, Frames, Seconds, Realtime, EndOfFrame, PhysicsStep };

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from a small free list so routines started during play do not hit the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it inside the awaiting one, to its end.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().task = parent.promise().task;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{h_}; }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double amount);
}

// One awaitable for every kind of wait.
struct WaitFor {
    WaitKind kind;
    double amount;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, kind, amount); }
    void await_resume() const noexcept {}
};

// Game seconds (scaled by the time scale).
inline WaitFor Wait(float seconds) { return {WaitKind::Seconds, seconds}; }
// Real seconds, unaffected by the time scale.
inline WaitFor WaitRealtime(float seconds) { return {WaitKind::Realtime, seconds}; }
inline WaitFor NextFrame() { return {WaitKind::Frames, 1}; }
inline WaitFor WaitFrames(int n) { return {WaitKind::Frames, static_cast<double>(n < 1 ? 1 : n)}; }
inline WaitFor EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }
inline WaitFor NextPhysicsStep() { return {WaitKind::PhysicsStep, 0}; }

}  // namespace isle
