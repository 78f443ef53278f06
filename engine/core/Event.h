#pragma once
// Multicast event standing in for a C# event. Handlers run in subscription
// order over a snapshot taken when the event is raised; the same handler added
// twice runs twice; Remove drops the last equal entry. A throwing handler ends
// the invocation and its exception reaches the raiser. Adding and removing are
// thread-safe (copy on write); raising is meant for the main thread.

#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Delegate.h"

namespace engine {

template <class Sig>
class Event;

template <class... A>
class Event<void(A...)> {
public:
    using Handler = Delegate<void(A...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Add(Handler handler) {
        if (!handler) return;
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>(handlers_ ? *handlers_ : List{});
        next->push_back(std::move(handler));
        handlers_ = std::move(next);
    }
    /// Removes the last entry equal to `handler`; nothing when none is listed.
    void Remove(const Handler& handler) {
        std::lock_guard lock(mutex_);
        if (!handlers_) return;
        for (auto it = handlers_->rbegin(); it != handlers_->rend(); ++it) {
            if (*it == handler) {
                auto next = std::make_shared<List>(*handlers_);
                next->erase(next->begin() + (handlers_->rend() - it - 1));
                handlers_ = next->empty() ? nullptr : std::move(next);
                return;
            }
        }
    }
    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.reset();
    }

    void Invoke(A... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = handlers_;
        }
        if (!snapshot) return;
        for (const auto& handler : *snapshot) handler(args...);
    }
    void operator()(A... args) const { Invoke(args...); }

    [[nodiscard]] bool Empty() const {
        std::lock_guard lock(mutex_);
        return !handlers_;
    }
    [[nodiscard]] std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_ ? handlers_->size() : 0;
    }

private:
    using List = std::vector<Handler>;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> handlers_;
};

}  // namespace engine
