#pragma once
// One transfer in flight, shared by the worker that runs it and its callers.
// The worker sets the outcome once, under the operation's own lock; any
// thread may read it or wait for it with a bounded timeout (the main thread
// too, before the first frame). Only the completion callbacks run on the main
// thread: they go through the engine's post queue and are dropped when the
// engine that was running at Send has shut down in the meantime.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/web/WebResponse.h"

namespace engine {

namespace detail {
class WebClient;
}

class WebOperation;
using WebCompletion = std::function<void(const WebOperation&)>;

class WebOperation {
public:
    /// Only the web client makes operations (WebRequest::Send).
    class PassKey {
        PassKey() = default;
        friend class detail::WebClient;
    };
    WebOperation(PassKey, std::string url, WebCompletion callback);

    // ---- outcome (any thread) ----
    [[nodiscard]] bool isDone() const;
    /// InProgress until done.
    [[nodiscard]] WebResult result() const;
    [[nodiscard]] long responseCode() const;
    [[nodiscard]] std::string error() const;
    [[nodiscard]] std::string text() const;
    [[nodiscard]] std::optional<std::string> GetResponseHeader(std::string_view name) const;
    /// A copy of everything answered so far (the final answer once done).
    [[nodiscard]] WebResponse Response() const;
    [[nodiscard]] const std::string& url() const { return url_; }
    /// Blocks up to `seconds` of real time; true when the transfer is done.
    bool Wait(double seconds) const;
    /// Stops the transfer; it ends as a connection error "Request aborted".
    /// No effect once done.
    void Abort();

    // ---- main thread ----
    /// Raised once, on the main thread, at the start of the frame after the
    /// transfer ended. Handlers added after it was raised are not called.
    [[nodiscard]] Event<void(const WebOperation&)>& completed() { return completed_; }
    /// Completes (from the worker) with the response; `co_await` resumes on the main thread.
    [[nodiscard]] Task<WebResponse> AsTask() const { return task_.GetTask(); }

    WebOperation(const WebOperation&) = delete;
    WebOperation& operator=(const WebOperation&) = delete;
    ~WebOperation();

private:
    friend class detail::WebClient;

    /// Worker: records the outcome; false when already done.
    bool Finish(WebResponse response);
    /// Worker: wakes waiters, once the delivery of the outcome is queued, so a
    /// frame stepped after Wait returns delivers it.
    void ReleaseWaiters();
    /// Main thread: the callback given to Send, then `completed`.
    void Deliver();
    [[nodiscard]] bool AbortRequested() const { return abort_.load(); }

    const std::string url_;
    mutable std::mutex mutex_;
    mutable std::condition_variable doneSignal_;
    bool done_ = false;
    bool waitOver_ = false;  // done, and the delivery queued
    WebResponse response_;
    std::atomic<bool> abort_{false};
    WebCompletion callback_;
    Event<void(const WebOperation&)> completed_;
    TaskCompletionSource<WebResponse> task_;
    // Kept by the client: the step hold and the launch the transfer belongs to.
    std::uint64_t holdId_ = 0;
    std::uint64_t epoch_ = 0;
};

}  // namespace engine
