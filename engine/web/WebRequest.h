#pragma once
// The engine's web client. A WebRequest describes one transfer (method,
// address, body, headers, time-out); Send() runs it on a worker thread of its
// own and returns the shared WebOperation that reports it. Addresses may be
// http(s)://, file:// or a plain path (packaged files: 200 with the bytes, 404
// when missing); an address without a scheme is always a local path (a
// relative one from the working folder), never a host, and any other scheme
// fails with a connection error naming it. Redirects are followed up to a
// limit; TLS peers and host names are verified.
//
// Under the virtual clock a frame does not advance time while a transfer sent
// with `holdsEngineTime` is outstanding (see StepHolds): the answer is posted
// before the step goes on, so time-outs counted in engine time stay
// repeatable. Background transfers (holdsEngineTime false) never hold time.
//
// Build and Send on the main thread; the operation may be read on any thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/web/WebOperation.h"
#include "engine/web/WebResponse.h"

namespace engine {

class WebRequest {
public:
    [[nodiscard]] static WebRequest Get(std::string url);
    /// A POST of `body` sent as `contentType`.
    [[nodiscard]] static WebRequest Post(
        std::string url, std::string body,
        std::string contentType = "application/x-www-form-urlencoded");

    // ---- settings ----
    /// Adds a request header. Throws ArgumentException for an empty name or a
    /// name or value holding a line break.
    WebRequest& SetRequestHeader(std::string name, std::string value);
    /// Real seconds for the whole transfer; 0 (the default) waits as long as it takes.
    WebRequest& SetTimeout(double seconds);
    WebRequest& SetRedirectLimit(int redirects);
    /// False lets the transfer run in the background without holding engine time.
    WebRequest& SetHoldsEngineTime(bool holds);

    // ---- sending ----
    /// Starts the transfer. `onCompleted` runs on the main thread (post queue)
    /// before `completed` handlers, when an engine was running at Send and still is.
    std::shared_ptr<WebOperation> Send(WebCompletion onCompleted = {}) const;
    /// Starts the transfer; the task completes with the response.
    [[nodiscard]] Task<WebResponse> SendAsync() const;

    // ---- description ----
    [[nodiscard]] const std::string& method() const { return method_; }
    [[nodiscard]] const std::string& url() const { return url_; }
    [[nodiscard]] const std::string& body() const { return body_; }
    [[nodiscard]] const std::vector<WebHeader>& requestHeaders() const { return headers_; }
    [[nodiscard]] double timeout() const { return timeout_; }
    [[nodiscard]] int redirectLimit() const { return redirectLimit_; }
    [[nodiscard]] bool holdsEngineTime() const { return holdsEngineTime_; }

    static constexpr int kDefaultRedirectLimit = 10;

private:
    WebRequest(std::string method, std::string url);

    std::string method_;
    std::string url_;
    std::string body_;
    std::vector<WebHeader> headers_;
    double timeout_ = 0;
    int redirectLimit_ = kDefaultRedirectLimit;
    bool holdsEngineTime_ = true;
};

}  // namespace engine
