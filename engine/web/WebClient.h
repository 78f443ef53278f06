#pragma once
// Internal to the web client: runs each transfer on a worker thread of its
// own, keeps the step hold of transfers that hold engine time, and delivers
// completions through the post queue to the launch that sent them.

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string_view>

#include "engine/web/WebOperation.h"

namespace engine {
class Engine;
class WebRequest;
}  // namespace engine

namespace engine::detail {

/// Whether following `location` (a Location header as the server sent it) from
/// `fromUrl` would lower the scheme: an https address sending the client to a
/// plain one. A relative location keeps the scheme and never lowers it.
[[nodiscard]] bool RedirectLowersScheme(std::string_view fromUrl, std::string_view location);

class WebClient {
public:
    [[nodiscard]] static WebClient& Instance();

    /// Main thread: starts `request` and returns its operation.
    std::shared_ptr<WebOperation> Start(const WebRequest& request, WebCompletion callback);

    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;
    /// At exit: aborts the transfers still running and joins their workers.
    ~WebClient();

private:
    WebClient();
    struct Worker;

    void Run(const std::shared_ptr<WebOperation>& op, const WebRequest& request);
    void Complete(const std::shared_ptr<WebOperation>& op, WebResponse response);
    void BindToRunningEngine(WebOperation& op);
    void OnEngineQuitting();
    [[nodiscard]] bool IsCurrentLocked(std::uint64_t epoch) const;
    void ReapFinishedLocked();

    std::mutex mutex_;
    std::list<Worker> workers_;
    // The launch transfers are delivered to: bumped when an engine is first
    // seen and when it quits, so a late answer never reaches another launch.
    const Engine* boundEngine_ = nullptr;
    std::uint64_t epoch_ = 0;
    bool closing_ = false;
    bool curlReady_ = false;
};

}  // namespace engine::detail
