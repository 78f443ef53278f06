/*
 * Passes work between threads through one process-wide queue guarded by a mutex. Both Enqueue
 * forms wrap their argument in a closure and Push it, and EnqueueAsync first adds a completion
 * around the action. Update takes the queued closures out and hands them to RunQueued, which gives
 * them the draining dispatcher as host.
 */
#include "foundation/runtime/MainThreadDispatcher.h"

#include <exception>
#include <memory>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"

namespace QuorvaleGames::Rigwright {

MainThreadDispatcher::Queue& MainThreadDispatcher::TheQueue() {
    // Created with the class and kept for the process, so a worker that queues
    // late never touches freed memory; a new launch starts with it empty.
    static Queue queue;
    static engine::ResetOnce reset([] {
        std::lock_guard guard(queue.lock);
        queue.actions.clear();
    });
    return queue;
}

void MainThreadDispatcher::Push(Work work) {
    auto& q = TheQueue();
    std::lock_guard guard(q.lock);
    q.actions.push_back(std::move(work));
}

std::size_t MainThreadDispatcher::PendingCount() {
    auto& q = TheQueue();
    std::lock_guard guard(q.lock);
    return q.actions.size();
}

void MainThreadDispatcher::Enqueue(engine::Routine routine) {
    // std::function needs a copyable target; the routine frame is shared until it starts.
    auto held = std::make_shared<engine::Routine>(std::move(routine));
    // Moving out of the shared frame leaves it empty, so this closure must run no more than once.
    Push([held](MainThreadDispatcher& host) { host.StartRoutine(std::move(*held)); });
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    Push([action = std::move(action)](MainThreadDispatcher& host) mutable {
        host.StartRoutine(ActionWrapper(std::move(action)));
    });
}

engine::Task<> MainThreadDispatcher::EnqueueAsync(std::function<void()> action) {
    engine::TaskCompletionSource<> completion;
    // Enqueue receives a non-empty wrapper here, so the check in ActionWrapper cannot see an empty
    // action; the wrapper tests it itself, and the failure reaches the task instead of the
    // routine.
    Enqueue([completion, action = std::move(action)]() mutable {
        try {
            if (!action)
                throw engine::NullReferenceException(
                    "Object reference not set to an instance of an object.");
            action();
            completion.TrySetResult();
        } catch (...) {
            completion.TrySetException(std::current_exception());
        }
    });
    return completion.GetTask();
}

engine::Routine MainThreadDispatcher::ActionWrapper(std::function<void()> action) {
    if (!action)
        throw engine::NullReferenceException(
            "Object reference not set to an instance of an object.");
    action();
    co_await engine::NextFrame();
}

void MainThreadDispatcher::Update() {
    auto& q = TheQueue();
    for (;;) {
        std::deque<Work> batch;
        {
            // Only the swap is under the lock: std::mutex is not recursive, so an action calling
            // Enqueue while it was held would deadlock.
            std::lock_guard guard(q.lock);
            batch.swap(q.actions);
        }
        if (batch.empty()) return;
        for (auto& work : batch) RunQueued(work);
    }
}

void MainThreadDispatcher::RunQueued(Work& work) {
    try {
        work(*this);
    } catch (const std::exception& e) {
        // lock() yields null when there is no shared owner, where shared_from_this would throw.
        engine::LogException(e, weak_from_this().lock());
    }
}

}  // namespace QuorvaleGames::Rigwright
