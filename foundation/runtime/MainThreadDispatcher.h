#pragma once
// The main-thread queue: any thread hands work to it, and the dispatcher's
// Update runs that work on the main thread, in the order queued. Each drain
// takes the whole queue out under the lock and runs it outside the lock, then
// looks again until the queue stays empty, so work queued from inside queued
// work runs in the same frame while other threads never wait for a drain.
// Plain actions run as the first step of a short routine (ActionWrapper) on
// the dispatcher, so a throwing action ends only its own routine.
//
// Threads: Enqueue and EnqueueAsync may be called from any thread, but the
// instance is made on the main thread (Instance() on first use); callers on
// other threads take a Ref obtained on the main thread.

#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "foundation/framework/SingletonBehaviour.h"

namespace QuorvaleGames::Rigwright {

class MainThreadDispatcher : public SingletonBehaviour<MainThreadDispatcher> {
public:
    // ---- queuing (any thread) ----
    /// Starts `routine` on the dispatcher at the next drain.
    void Enqueue(engine::Routine routine);
    /// Runs `action` at the next drain, as the first step of ActionWrapper(action).
    void Enqueue(std::function<void()> action);
    /// As Enqueue(action); the task completes once `action` has run, or with
    /// the exception it threw.
    [[nodiscard]] engine::Task<> EnqueueAsync(std::function<void()> action);

    /// A routine that runs `action` in its first step and ends one frame later.
    /// An empty action throws NullReferenceException there.
    static engine::Routine ActionWrapper(std::function<void()> action);

    // ---- frame ----
    void Update() override;

    /// Number of queued, not yet started actions (any thread).
    [[nodiscard]] static std::size_t PendingCount();

private:
    /// Queued work; it runs on whichever dispatcher drains the queue.
    using Work = std::function<void(MainThreadDispatcher&)>;
    struct Queue {
        std::mutex lock;
        std::deque<Work> actions;
    };
    static Queue& TheQueue();
    static void Push(Work work);
    /// Runs one queued piece of work; its failure is logged and ends only itself.
    void RunQueued(Work& work);
};

}  // namespace QuorvaleGames::Rigwright
