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

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/framework/IAsyncInitialize.h"
#include "foundation/framework/InitializationResult.h"
#include "foundation/framework/Reachability.h"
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
    void WhenReady(ResultCallback callback) override;
    /// Calls back once the bridge has started successfully: at once when it
    /// has; otherwise held until a start (a late one included) ends with Initialized.
    void WhenInitialized(std::function<void()> callback);
    /// A start has finished with Initialized.
    [[nodiscard]] bool Ready() const {
        return Statics()._initCompleted && _initResult.Value() == Result::Initialized;
    }
    /// The stored result (FailedToInitialize until a start reports).
    [[nodiscard]] Result InitializationResult() const { return _initResult.Value(); }
    /// True once the bridge restarted after the network returned.
    [[nodiscard]] bool LateInitialized() const { return _lateInitialized; }
    void SetLateInitialized(bool late) { _lateInitialized = late; }

    /// The bridge's named logger (such as "Firebase Bridge").
    [[nodiscard]] virtual const ::QuorvaleGames::Utilities::ILog& Logger() const = 0;

    SDKBridge(const SDKBridge&) = delete;
    SDKBridge& operator=(const SDKBridge&) = delete;

protected:
    SDKBridge() = default;
    /// The SDK's own start work; must eventually call `setResult` once.
    virtual void Initialize(ResultSetter setResult) = 0;

private:
    struct TypeState {
        bool _initCompleted = false;
        bool _initializing = false;
        std::unique_ptr<TSDKBridge> _lazyInstance;
        bool resetRegistered = false;
    };
    /// Per bridge type; reset with the statics for every launch.
    static TypeState& Statics();

    void SetState(Result result);
    void OnNetworkReachabilityChanged(engine::NetworkReachability reachability);
    [[nodiscard]] engine::Delegate<void(engine::NetworkReachability)> ReachabilityHandler() {
        return {this, &SDKBridge::OnNetworkReachabilityChanged};
    }

    inline static TypeState state_;

    InitStateEvent _initStateEvent;
    ::Utilities::Subject<Result> _initResult{Result::FailedToInitialize};
    bool _lateInitialized = false;
};

// ---------------------------------------------------------------------------------------

template <class TSDKBridge>
typename SDKBridge<TSDKBridge>::TypeState& SDKBridge<TSDKBridge>::Statics() {
    if (!state_.resetRegistered) {
        state_.resetRegistered = true;
        engine::StaticRegistry::Register([] { state_ = TypeState{}; });
    }
    return state_;
}

template <class TSDKBridge>
TSDKBridge& SDKBridge<TSDKBridge>::Instance() {
    auto& s = Statics();
    if (!s._lazyInstance) s._lazyInstance = std::make_unique<TSDKBridge>();
    return *s._lazyInstance;
}

template <class TSDKBridge>
void SDKBridge<TSDKBridge>::Initialize() {
    auto& s = Statics();
    if (s._initCompleted) return Logger().Error("Already initialized!");
    if (s._initializing) return Logger().Error("Already initializing!");
    s._initializing = true;
    if (!ReachabilitySeam::IsReachable()) {
        Logger().Error("App is offline, will initialize again after being online.");
        SetState(Result::FailedToInitialize);
        ReachabilitySeam::NetworkReachabilityChanged() += ReachabilityHandler();
        return;
    }
    Logger().Info(std::string(_lateInitialized ? "Late" : "") + "Initializing...");
    try {
        Initialize([this](Result result) { SetState(result); });
    } catch (const std::exception& e) {
        // A start that throws before reporting would leave every waiting caller
        // hanging; it counts as a failed start.
        engine::LogException(e);
        SetState(Result::FailedToInitialize);
    }
}

template <class TSDKBridge>
void SDKBridge<TSDKBridge>::SetState(Result result) {
    auto& s = Statics();
    if (s._initCompleted) return;  // a second report of the same start
    s._initCompleted = true;
    s._initializing = false;
    _initResult.SetValue(result);
    _initStateEvent.Invoke(_initResult.Value());
    Logger().InfoFormat("{0}Initialization complete with result: {1}",
                        _lateInitialized ? "Late" : "", _initResult.Value());
}

template <class TSDKBridge>
void SDKBridge<TSDKBridge>::OnNetworkReachabilityChanged(engine::NetworkReachability reachability) {
    if (reachability == engine::NetworkReachability::NotReachable) return;
    ReachabilitySeam::NetworkReachabilityChanged() -= ReachabilityHandler();
    Statics()._initCompleted = false;
    _lateInitialized = true;
    Initialize();
}

template <class TSDKBridge>
void SDKBridge<TSDKBridge>::WhenReady(ResultCallback callback) {
    if (!callback) return;
    if (Statics()._initCompleted) return callback(_initResult.Value());
    _initStateEvent.AddOneShot(std::move(callback));
}

template <class TSDKBridge>
void SDKBridge<TSDKBridge>::WhenInitialized(std::function<void()> callback) {
    if (!callback) return;
    if (Ready()) return callback();
    _initStateEvent.AddWhen(Result::Initialized, std::move(callback));
}

}  // namespace QuorvaleGames::Rigwright
