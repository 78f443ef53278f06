#pragma once
// Base of the bridges that start one outside SDK needing the network (cloud
// analytics, the social SDK, the second ad platform, online services): one
// lazily made instance per bridge type.
//
// Started offline, a bridge fails at once (WhenReady callers hear
// FailedToInitialize) and starts again by itself when the network returns,
// its lines then beginning with "Late". WhenInitialized callers wait across
// such a failure and run once a start ends with Initialized. A start the SDK
// itself fails stays failed. Bridges keep no timing. Listeners run
// synchronously inside the report, in the order added. Never throws to its
// callers. Main thread only: an SDK answering on another thread hands its
// answer to the main thread before reporting.
//
// A bridge derives as `class QVFirebaseBridge : public SDKBridge<QVFirebaseBridge>`,
// has a public default constructor, and adds `using SDKBridge::Initialize;`
// next to its override of the start work so that the public Initialize() stays
// visible. Inside such a class the result type is spelled `Result` (the member
// InitializationResult() hides the type's own name there).

#include <functional>
#include <memory>
#include <utility>

#include "foundation/framework/IAsyncInitialize.h"
#include "foundation/framework/InitializationResult.h"
#include "foundation/framework/LazyInstance.h"
#include "foundation/framework/Reachability.h"
#include "foundation/framework/StartState.h"
#include "foundation/framework/Subject.h"
#include "foundation/runtime/ILog.h"

namespace QuorvaleGames::Rigwright {

template <class TSDKBridge>
class SDKBridge : public IAsyncInitialize {
public:
    using Result = ::QuorvaleGames::Rigwright::InitializationResult;

    /// Made on first use by TSDKBridge's default constructor.
    [[nodiscard]] static TSDKBridge& Instance();

    // ---- start and readiness ----
    /// Starts the SDK when the network is reachable, else fails at once and
    /// starts again when it returns. A finished or running start only logs an error.
    void Initialize();
    /// Calls back once with the start's result: at once when a start has finished.
    void WhenReady(ResultCallback callback) override { start_.WhenReady(std::move(callback)); }
    /// Calls back once the bridge has started successfully: at once when it
    /// has; otherwise held until a start (a late one included) ends with Initialized.
    void WhenInitialized(std::function<void()> callback) {
        start_.When(Result::Initialized, std::move(callback));
    }
    /// A start has finished with Initialized.
    [[nodiscard]] bool Ready() const { return start_.Ready(); }
    /// The stored result (FailedToInitialize until a start reports).
    [[nodiscard]] Result InitializationResult() const { return start_.Result(); }
    /// True once the bridge restarted after the network returned.
    [[nodiscard]] bool LateInitialized() const { return start_.Late(); }
    void SetLateInitialized(bool late) { start_.SetLate(late); }

    /// The bridge's named logger (such as "Firebase Bridge").
    [[nodiscard]] virtual const ::QuorvaleGames::Utilities::ILog& Logger() const = 0;

    SDKBridge(const SDKBridge&) = delete;
    SDKBridge& operator=(const SDKBridge&) = delete;

protected:
    SDKBridge() = default;
    /// The SDK's own start work; must eventually call `setResult` once.
    virtual void Initialize(ResultSetter setResult) = 0;

private:
    void SetState(Result result);

    StartState start_{StartFlagsOf<TSDKBridge>(), StartClock::None,
                      [this](Result result) { SetState(result); }};
};

// ---------------------------------------------------------------------------------------

template <class TSDKBridge>
TSDKBridge& SDKBridge<TSDKBridge>::Instance() {
    return LazyInstance<TSDKBridge>();
}

template <class TSDKBridge>
void SDKBridge<TSDKBridge>::Initialize() {
    if (!start_.Begin(Logger())) return;
    if (!ReachabilitySeam::IsReachable())
        return start_.FailOffline(Logger(), [this] { Initialize(); });
    start_.Start(Logger(), [this](ResultSetter setResult) { Initialize(std::move(setResult)); });
}

template <class TSDKBridge>
void SDKBridge<TSDKBridge>::SetState(Result result) {
    if (!start_.Report(result)) return;
    Logger().InfoFormat("{0}Initialization complete with result: {1}", start_.LatePrefix(),
                        start_.Result());
}

}  // namespace QuorvaleGames::Rigwright
