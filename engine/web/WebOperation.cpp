/*
 * Holds the outcome of one transfer behind its own lock and passes it to waiters and callbacks.
 * Finish stores the response, ReleaseWaiters lets Wait return, and Deliver runs the callbacks.
 * Getters return copies, so a caller never refers to guarded state.
 */
#include "engine/web/WebOperation.h"

#include <chrono>

#include "engine/core/Log.h"

namespace engine {

WebOperation::WebOperation(PassKey, std::string url, WebCompletion callback)
    : url_(std::move(url)), callback_(std::move(callback)) {}

WebOperation::~WebOperation() = default;

bool WebOperation::isDone() const {
    std::lock_guard lock(mutex_);
    return done_;
}

WebResult WebOperation::result() const {
    std::lock_guard lock(mutex_);
    return response_.result;
}

long WebOperation::responseCode() const {
    std::lock_guard lock(mutex_);
    return response_.statusCode;
}

std::string WebOperation::error() const {
    std::lock_guard lock(mutex_);
    return response_.error;
}

std::string WebOperation::text() const {
    std::lock_guard lock(mutex_);
    return response_.body;
}

std::optional<std::string> WebOperation::GetResponseHeader(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return response_.Header(name);
}

WebResponse WebOperation::Response() const {
    std::lock_guard lock(mutex_);
    return response_;
}

bool WebOperation::Wait(double seconds) const {
    // Waits for waitOver_ instead of done_, so isDone may be true while this still blocks. Zero or
    // negative seconds just polls.
    std::unique_lock lock(mutex_);
    return doneSignal_.wait_for(lock, std::chrono::duration<double>(seconds > 0 ? seconds : 0),
                                [&] { return waitOver_; });
}

void WebOperation::Abort() {
    // Only raises a flag, which Run reads before starting and OnProgress during an http transfer.
    abort_.store(true);
}

bool WebOperation::Finish(WebResponse response) {
    {
        std::lock_guard lock(mutex_);
        // The first outcome wins; a later one is discarded.
        if (done_) return false;
        response_ = std::move(response);
        done_ = true;
    }
    return true;
}

void WebOperation::ReleaseWaiters() {
    {
        std::lock_guard lock(mutex_);
        waitOver_ = true;
    }
    doneSignal_.notify_all();
}

void WebOperation::Deliver() {
    // Once only: the callback and the handlers are dropped after this frame.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) Guarded([&] { callback(*this); });
    Guarded([&] { completed_.Invoke(*this); });
    completed_.Clear();
}

}  // namespace engine
