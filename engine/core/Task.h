#pragma once
// engine::Task<T>: stands for a C# task and async/await. A task completes
// once, from any thread, with a value or an exception. Coroutines returning
// Task<T> start eagerly (as C# async methods do) and complete with their
// co_return. `co_await task` resumes on the main thread through the engine's
// post queue, or at once when the task has already completed; inside a
// Routine the wait obeys the routine's stop rules.

#include <condition_variable>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Routine.h"

namespace engine {

namespace detail {
/// Posts to the running engine's main thread (defined in Engine.cpp).
void PostToMainThread(std::function<void()> action);
/// Resumes a routine waiting with `token`, if it still waits (main thread).
void ResumeRoutineIfWaiting(const std::shared_ptr<RoutineState>& state, std::uint64_t token);
std::uint64_t BeginExternalWait(RoutineState& state);

template <class T>
struct TaskState {
    std::mutex mutex;
    std::condition_variable done;
    bool completed = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    std::vector<std::function<void()>> continuations;  // run on the main thread

    template <class... V>
    bool Complete(std::exception_ptr e, V&&... v) {
        std::vector<std::function<void()>> run;
        {
            std::lock_guard lock(mutex);
            if (completed) return false;
            completed = true;
            error = e;
            if constexpr (!std::is_void_v<T>) {
                if (!e) value.emplace(std::forward<V>(v)...);
            }
            run.swap(continuations);
        }
        done.notify_all();
        for (auto& c : run) PostToMainThread(std::move(c));
        return true;
    }
    /// Runs `c` on the main thread once complete; false when already complete.
    bool AddContinuation(std::function<void()> c) {
        std::lock_guard lock(mutex);
        if (completed) return false;
        continuations.push_back(std::move(c));
        return true;
    }
};
}  // namespace detail

template <class T = void>
class Task {
public:
    using State = detail::TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}

    [[nodiscard]] bool Valid() const { return static_cast<bool>(state_); }
    [[nodiscard]] bool IsCompleted() const {
        if (!state_) return false;
        std::lock_guard lock(state_->mutex);
        return state_->completed;
    }
    [[nodiscard]] bool IsFaulted() const {
        if (!state_) return false;
        std::lock_guard lock(state_->mutex);
        return state_->completed && state_->error;
    }
    /// The exception of a faulted task, else null.
    [[nodiscard]] std::exception_ptr Exception() const {
        if (!state_) return nullptr;
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }
    /// The value; rethrows the task's exception. Throws InvalidOperationException
    /// when not completed (the main thread never blocks on a task).
    decltype(auto) Result() const {
        if (!IsCompleted()) throw InvalidOperationException("The task has not completed.");
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>) return (*state_->value);
    }
    /// Blocks up to `seconds` (worker threads, start-up before the first frame).
    bool Wait(double seconds) const {
        if (!state_) return false;
        std::unique_lock lock(state_->mutex);
        return state_->done.wait_for(lock, std::chrono::duration<double>(seconds),
                                     [&] { return state_->completed; });
    }
    /// Runs `f(task)` on the main thread when complete (next frame at the earliest).
    void ContinueWith(std::function<void(const Task&)> f) const {
        auto self = *this;
        auto run = [self, f = std::move(f)] { f(self); };
        if (!state_->AddContinuation(run)) detail::PostToMainThread(run);
    }

    // ---- awaiting ----
    bool await_ready() const { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> h) const {
        if (!state_->AddContinuation([h] { h.resume(); }))
            detail::PostToMainThread([h] { h.resume(); });
    }
    void await_suspend(Routine::Handle h) const {
        RoutineState& rs = *h.promise().state;
        const auto token = detail::BeginExternalWait(rs);
        // The continuation owns the waiting routine, as a wait queue would.
        auto owner = rs.shared_from_this();
        auto resume = [owner, token] { detail::ResumeRoutineIfWaiting(owner, token); };
        if (!state_->AddContinuation(resume)) detail::PostToMainThread(resume);
    }
    decltype(auto) await_resume() const { return Result(); }

    // ---- coroutine support ----
    struct PromiseBase {
        std::shared_ptr<State> state = std::make_shared<State>();
        Task get_return_object() { return Task(state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void unhandled_exception() { state->Complete(std::current_exception()); }
    };
    struct PromiseValue : PromiseBase {
        template <class V>
        void return_value(V&& v) {
            this->state->Complete(nullptr, std::forward<V>(v));
        }
    };
    struct PromiseVoid : PromiseBase {
        void return_void() { this->state->Complete(nullptr); }
    };
    using promise_type = std::conditional_t<std::is_void_v<T>, PromiseVoid, PromiseValue>;

    [[nodiscard]] const std::shared_ptr<State>& StateRef() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

/// The producer side of a task; any thread may complete it, once.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
    [[nodiscard]] Task<T> GetTask() const { return Task<T>(state_); }
    template <class... V>
    bool TrySetResult(V&&... v) {
        return state_->Complete(nullptr, std::forward<V>(v)...);
    }
    bool TrySetException(std::exception_ptr e) { return state_->Complete(e); }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<std::decay_t<T>> FromResult(T&& v) {
    TaskCompletionSource<std::decay_t<T>> s;
    s.TrySetResult(std::forward<T>(v));
    return s.GetTask();
}

inline Task<> CompletedTask() {
    TaskCompletionSource<> s;
    s.TrySetResult();
    return s.GetTask();
}

}  // namespace engine
