#pragma once
// Timed routines: C++20 coroutines returning engine::Routine, started on a host
// component (Component::StartRoutine) or on the timing service. The first step
// runs inside the start call. Awaitables:
//   co_await WaitSeconds(s)      scaled time        co_await WaitRealtime(s)
//   co_await NextFrame()         next frame         co_await EndOfFrame()
//   co_await WaitFixedUpdate()   next fixed step    co_await WaitUntil(pred) / WaitWhile(pred)
//   co_await ChildRoutine()      runs a child routine to its end
// A wait never resumes in the frame it was issued (a zero wait lasts one
// frame), except EndOfFrame and a WaitFixedUpdate issued before the fixed
// steps. Time waits sit in two queues keyed by their own clock, so waiting
// routines cost nothing per frame. Exceptions end the routine and are logged.
// Main thread only.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;               // the routine this frame runs in
        std::coroutine_handle<promise_type> parent;  // set for a child routine
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }
    /// Gives up the frame (the scheduler takes ownership).
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child; the parent resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// A started routine; empty when the start failed. Compares by identity.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    [[nodiscard]] bool IsRunning() const;
    explicit operator bool() const { return !state_.expired(); }
    bool operator==(const RoutineHandle& o) const {
        return !state_.owner_before(o.state_) && !o.state_.owner_before(state_);
    }
    [[nodiscard]] const std::weak_ptr<RoutineState>& State() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

// ---- awaitables --------------------------------------------------------------

struct WaitSeconds {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    explicit WaitRealtime(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first routine phase, from the next frame on, where pred() is true.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> p) : WaitUntil([q = std::move(p)] { return !q(); }) {}
};

// ---- the scheduler -------------------------------------------------------------

/// One running routine (a chain of frames: the top routine and its active child).
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle top;
    Routine::Handle current;
    std::weak_ptr<Component> host;  // empty for host-less routines
    bool hasHost = false;
    bool finished = false;
    bool running = false;  // inside a resume: destruction is deferred
    bool stopRequested = false;
    std::uint64_t waitToken = 0;  // bumps on every wait, so stale queue entries are ignored
    std::uint64_t tag = 0;
    ~RoutineState();
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    /// Starts a routine; runs its first step now. `host` may be null.
    std::shared_ptr<RoutineState> Start(Routine routine, const std::shared_ptr<Component>& host,
                                        std::uint64_t tag = 0);
    /// Stops a routine: it never resumes; its frame is freed.
    void Stop(const std::shared_ptr<RoutineState>& state);

    // Frame phases (called by the engine loop).
    void RunFixedStep();
    void RunAfterUpdate();
    void RunEndOfFrame();

    [[nodiscard]] std::size_t WaitingOnTime() const;

    // Used by the awaitables.
    void WaitScaled(RoutineState& s, double seconds);
    void WaitReal(RoutineState& s, double seconds);
    void WaitNextFrame(RoutineState& s);
    void WaitEndOfFrame(RoutineState& s);
    void WaitFixed(RoutineState& s);
    void WaitPredicate(RoutineState& s, std::function<bool()> pred);
    /// Resumes a routine that waits on something outside the scheduler (a task).
    void ResumeIfWaiting(const std::shared_ptr<RoutineState>& s, std::uint64_t token);

    static RoutineScheduler& Current();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    friend struct Impl;
};

}  // namespace engine
