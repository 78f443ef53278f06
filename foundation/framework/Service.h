#pragma once
// Base of a module's pluggable back-ends (an analytics back-end, a remote
// settings provider, a mediation service): one lazily made instance per
// back-end type, registered with its module and started by it.
//
// A back-end has no configuration, enabled or network test of its own (its
// module passed those) and no restart: its first start report is final.
// Calls made before it is ready wait in a holding queue (WhenInitialized)
// and run once a start ends with Initialized; after a failed start they stay
// held for good. Timing follows the local wall clock. Listeners run
// synchronously inside the report, in the order added. Never throws to its
// callers. Main thread only: an SDK answering on another thread hands its
// answer to the main thread before reporting.
//
// A back-end derives as
// `class AdjustService : public Service<AdjustService, Countwise, CountwiseConfig,
// CountwiseDebugger>`, has a public default constructor, and adds `using Service::Initialize;` next
// to its override of the start work so that the public Initialize() stays visible.
// Inside such a class the result type is spelled `Result` (the member
// InitializationResult() hides the type's own name there).

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "foundation/framework/IAsyncInitialize.h"
#include "foundation/framework/InitializationResult.h"
#include "foundation/framework/LazyInstance.h"
#include "foundation/framework/StartState.h"
#include "foundation/framework/Subject.h"
#include "foundation/runtime/ILog.h"

namespace QuorvaleGames::Rigwright {

template <class TService, class TModule, class TModuleConfig, class TModuleDebugger>
class Service : public IAsyncInitialize {
public:
    using Result = ::QuorvaleGames::Rigwright::InitializationResult;

    // ---- single instance and owning module ----
    /// Made on first use by TService's default constructor.
    [[nodiscard]] static TService& Instance();
    [[nodiscard]] static TModule& Module() { return TModule::Instance(); }
    [[nodiscard]] static std::shared_ptr<TModuleConfig> ModuleConfig() { return TModule::Config(); }

    // ---- start and readiness ----
    /// Starts the back-end: a finished or running start only logs an error.
    void Initialize();
    /// Calls back once with the start's result: at once when a start has finished.
    void WhenReady(ResultCallback callback) override { start_.WhenReady(std::move(callback)); }
    /// The holding queue: runs `callback` at once when the back-end started
    /// successfully, else holds it until a start ends with Initialized. A
    /// non-empty `methodName` is logged when the call is held and when it runs.
    void WhenInitialized(std::function<void()> callback, const std::string& methodName);
    /// A start has finished with Initialized.
    [[nodiscard]] bool Ready() const { return start_.Ready(); }
    /// The stored result (FailedToInitialize until a start reports).
    [[nodiscard]] Result InitializationResult() const { return start_.Result(); }
    /// Seconds the last start took, on the local clock; 0 while one is under
    /// way. Already set when the result's listeners run.
    [[nodiscard]] double Duration() const { return start_.Duration(); }

    /// The back-end's named logger (such as "Adhaven-Applovin").
    [[nodiscard]] virtual const ::QuorvaleGames::Utilities::ILog& Logger() const = 0;
    /// Adds Instance() to the owning module's registry of back-ends.
    virtual void RegisterToModule() = 0;

    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

protected:
    Service() = default;
    /// The back-end's own start work; must eventually call `setResult` once.
    virtual void Initialize(ResultSetter setResult) = 0;

private:
    void SetState(Result result);

    StartState start_{StartFlagsOf<TService>(), StartClock::Local,
                      [this](Result result) { SetState(result); }};
};

// ---------------------------------------------------------------------------------------

template <class TService, class TModule, class TModuleConfig, class TModuleDebugger>
TService& Service<TService, TModule, TModuleConfig, TModuleDebugger>::Instance() {
    return LazyInstance<TService>();
}

template <class TService, class TModule, class TModuleConfig, class TModuleDebugger>
void Service<TService, TModule, TModuleConfig, TModuleDebugger>::Initialize() {
    if (!start_.Begin(Logger())) return;
    start_.Start(Logger(), [this](ResultSetter setResult) { Initialize(std::move(setResult)); });
}

template <class TService, class TModule, class TModuleConfig, class TModuleDebugger>
void Service<TService, TModule, TModuleConfig, TModuleDebugger>::SetState(Result result) {
    if (!start_.Report(result)) return;
    Logger().InfoFormat("Status: {0}. It took {1} seconds.", start_.Result(), Duration());
}

template <class TService, class TModule, class TModuleConfig, class TModuleDebugger>
void Service<TService, TModule, TModuleConfig, TModuleDebugger>::WhenInitialized(
    std::function<void()> callback, const std::string& methodName) {
    if (!callback) return;
    if (Ready()) return callback();
    if (!methodName.empty())
        Logger().Warn(methodName + " will be invoked after successful initialization");
    start_.When(Result::Initialized, [this, methodName, cb = std::move(callback)] {
        cb();
        if (!methodName.empty())
            Logger().Info(methodName + " invoked after successful initialization");
    });
}

}  // namespace QuorvaleGames::Rigwright
