#pragma once
// Base of the in-house modules: one lazily made instance per module type, one
// configuration asset, one debug page and one asynchronous start ending in an
// InitializationResult.
//
// Start rules (Initialize()): a finished or running start only logs; a missing
// or disabled configuration, or a missing network when the configuration
// needs it, reports FailedToInitialize; otherwise the module's own start work
// runs and reports through the setter it is given (only its first report
// counts). A start that failed for lack of network runs again by itself when
// the network returns, its lines then beginning with "Late". Listeners run
// synchronously inside the report, in the order added. Never throws to its
// callers. Main thread only.
//
// A module derives as `class Adhaven : public Module<Adhaven, AdhavenConfig, AdhavenDebugger>`,
// has a public default constructor, and adds `using Module::Initialize;` next
// to its override of the start work so that the public Initialize() stays visible.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/StaticRegistry.h"
#include "engine/core/TypeName.h"
#include "foundation/framework/IAsyncInitialize.h"
#include "foundation/framework/InitializationResult.h"
#include "foundation/framework/LazyInstance.h"
#include "foundation/framework/ModuleConfig.h"
#include "foundation/framework/QVUtility.h"
#include "foundation/framework/Reachability.h"
#include "foundation/framework/StartState.h"
#include "foundation/framework/Subject.h"
#include "foundation/runtime/ILog.h"

namespace QuorvaleGames::Rigwright {

template <class TModule, class TModuleConfig, class TModuleDebugger>
class Module : public IAsyncInitialize {
public:
    // ---- single instance, configuration, debug page ----
    /// Made on first use by TModule's default constructor.
    [[nodiscard]] static TModule& Instance();
    /// The cached configuration asset; a missing one is looked up again on every call.
    [[nodiscard]] static std::shared_ptr<TModuleConfig> Config();
    /// The debug page's single instance (when the page type has one).
    [[nodiscard]] static decltype(auto) ModuleDebugger() requires requires {
        TModuleDebugger::Instance();
    }
    { return TModuleDebugger::Instance(); }
    /// Asks the debug page to build itself; nothing when the page type has no Initialize.
    static void InitializeDebugger();
    /// The common part of a module's load hook: asks for the debug page, then
    /// starts the module ("Auto Initializing") when its configuration says so.
    static void InitializeOnLoad();

    // ---- start and readiness ----
    /// Runs the start rules (see the file comment).
    void Initialize();
    /// Calls back once with the start's result: at once when a start has finished.
    void WhenReady(ResultCallback callback) override { start_.WhenReady(std::move(callback)); }
    /// Calls back once the module has started successfully: at once when it
    /// has; otherwise held until a start ends with Initialized.
    void WhenInitialized(std::function<void()> callback) {
        start_.When(InitializationResult::Initialized, std::move(callback));
    }
    /// The last result, as an observable value (FailedToInitialize at first).
    [[nodiscard]] ::Utilities::Subject<InitializationResult>& State() { return start_.Subject(); }
    /// A start has finished with Initialized.
    [[nodiscard]] bool Ready() const { return start_.Ready(); }
    /// Seconds the last start took, on the UTC clock; 0 while one is under way.
    /// Already set when the result's listeners run.
    [[nodiscard]] double InitializationDuration() const { return start_.Duration(); }
    /// True once the module restarted after the network returned.
    [[nodiscard]] bool LateInitialized() const { return start_.Late(); }
    void SetLateInitialized(bool late) { start_.SetLate(late); }

    /// The module's named logger.
    [[nodiscard]] virtual const ::QuorvaleGames::Utilities::ILog& Logger() const = 0;

    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

protected:
    Module() = default;
    /// The module's own start work; must eventually call `setResult` once.
    virtual void Initialize(ResultSetter setResult) = 0;
    /// Runs `then` once `required` has finished a start (either result), first
    /// warning "<Required> is required for <Module>. Will continue after
    /// <Required> initialization" when it has not finished one successfully yet.
    template <class TRequired>
    void AfterRequired(TRequired& required, ResultCallback then) const;

private:
    struct ConfigCache {
        std::shared_ptr<TModuleConfig> _config;
    };

    void SetState(InitializationResult result);
    void Fail(std::string_view message);

    StartState start_{StartFlagsOf<TModule>(), StartClock::Utc,
                      [this](InitializationResult result) { SetState(result); }};
};

// ---------------------------------------------------------------------------------------

template <class TModule, class TModuleConfig, class TModuleDebugger>
TModule& Module<TModule, TModuleConfig, TModuleDebugger>::Instance() {
    return LazyInstance<TModule>();
}

template <class TModule, class TModuleConfig, class TModuleDebugger>
std::shared_ptr<TModuleConfig> Module<TModule, TModuleConfig, TModuleDebugger>::Config() {
    auto& cached = engine::ResetOnce::Static<ConfigCache>()._config;
    if (!cached) cached = QVUtility::LoadConfig<TModuleConfig>();
    return cached;
}

template <class TModule, class TModuleConfig, class TModuleDebugger>
void Module<TModule, TModuleConfig, TModuleDebugger>::InitializeDebugger() {
    if constexpr (requires { TModuleDebugger::Instance().Initialize(); }) {
        TModuleDebugger::Instance().Initialize();
    } else if constexpr (requires { TModuleDebugger::Instance()->Initialize(); }) {
        TModuleDebugger::Instance()->Initialize();
    }
}

template <class TModule, class TModuleConfig, class TModuleDebugger>
void Module<TModule, TModuleConfig, TModuleDebugger>::InitializeOnLoad() {
    InitializeDebugger();
    const auto config = Config();
    if (!config || !config->AutoInitialize) return;
    Instance().Logger().Info("Auto Initializing");
    Instance().Initialize();
}

template <class TModule, class TModuleConfig, class TModuleDebugger>
template <class TRequired>
void Module<TModule, TModuleConfig, TModuleDebugger>::AfterRequired(TRequired& required,
                                                                    ResultCallback then) const {
    if (!required.Ready()) {
        const std::string name = engine::TypeName<TRequired>();
        Logger().Warn(name + " is required for " + engine::TypeName<TModule>() +
                      ". Will continue after " + name + " initialization");
    }
    required.WhenReady(std::move(then));
}

template <class TModule, class TModuleConfig, class TModuleDebugger>
void Module<TModule, TModuleConfig, TModuleDebugger>::Initialize() {
    if (!start_.Begin(Logger())) return;
    const auto config = Config();
    if (!config) return Fail("Config is not found!");
    if (!config->Enabled()) return Fail(engine::TypeName<TModule>() + " is not enabled!");
    if (config->InternetRequired() && !ReachabilitySeam::IsReachable())
        return start_.FailOffline(Logger(), [this] { Initialize(); });
    start_.Start(Logger(), [this](ResultSetter setResult) { Initialize(std::move(setResult)); });
}

template <class TModule, class TModuleConfig, class TModuleDebugger>
void Module<TModule, TModuleConfig, TModuleDebugger>::Fail(std::string_view message) {
    Logger().Error(message);
    SetState(InitializationResult::FailedToInitialize);
}

template <class TModule, class TModuleConfig, class TModuleDebugger>
void Module<TModule, TModuleConfig, TModuleDebugger>::SetState(InitializationResult result) {
    if (!start_.Report(result)) return;
    Logger().InfoFormat("{0}Initialization complete with result: {1}. It took {2} seconds.",
                        start_.LatePrefix(), start_.Result(), InitializationDuration());
}

}  // namespace QuorvaleGames::Rigwright
