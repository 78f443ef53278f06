#pragma once
// Countwise, the analytics module: a registry of analytics back-ends (each a
// Service of this module) that it starts together. Back-ends register in
// their load hook; the module's start starts every registered one and
// reports Initialized once all have answered (whatever each answered), or
// FailedToInitialize when none is registered. Callers pick a back-end by
// interface with Service<T>(), which may find none. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/LoadHooks.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/Logger.h"
#include "services/liveops/analytics/CountwiseConfig.h"
#include "services/liveops/analytics/IAnalyticsService.h"

namespace QuorvaleGames::CountwiseModule {

class CountwiseDebugger;

class Countwise : public Rigwright::Module<Countwise, CountwiseConfig, CountwiseDebugger> {
public:
    Countwise();
    using Module::Initialize;

    // ---- back-ends ----
    /// Adds `service` (kept by reference; back-ends are single instances
    /// living for the run); one already listed is ignored.
    static void RegisterService(IAnalyticsService& service);
    /// The first registered back-end, in registration order, implementing T; none when absent.
    template <class T>
    [[nodiscard]] static T* Service();
    [[nodiscard]] static const std::vector<IAnalyticsService*>& Services() {
        return Instance().services_;
    }

    // ---- load hooks ----
    /// Before the first scene: "Countwise" registers the built-in back-ends,
    /// asks for the debug page and starts when AutoInitialize is set.
    static void AddLoadHooks(engine::LoadHooks& hooks);
    static void OnLoad();

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    Utilities::Logger* logger_;
    std::vector<IAnalyticsService*> services_;
};

/// Level and ad revenue event names from the module's configuration.
class CountwiseUtility {
public:
    /// The eCPM threshold event ("ecpmGreaterThan" + digits by default).
    [[nodiscard]] static std::string GetECPMEventName(int ecpm);
    /// The cumulative-revenue threshold event, threshold in cents.
    [[nodiscard]] static std::string GetCumulativeRevenueEventName(int revenueInCents);
    /// The cumulative-revenue count event, threshold in cents.
    [[nodiscard]] static std::string GetCumulativeRevenueCountEventName(int revenueInCents);
    /// Tag + level in the configured format + "_" + `eventType` (such as "start").
    [[nodiscard]] static std::string GetLevelEventName(std::uint64_t level,
                                                       const std::string& eventType);
};

class CountwiseDebugger
    : public Rigwright::ModuleDebugger<CountwiseDebugger, Countwise, CountwiseConfig> {
public:
    CountwiseDebugger() = default;

protected:
    void InitializeOptionalParameters() override {}
};

template <class T>
T* Countwise::Service() {
    for (auto* service : Instance().services_)
        if (auto* match = dynamic_cast<T*>(service)) return match;
    return nullptr;
}

}  // namespace QuorvaleGames::CountwiseModule
