#pragma once
// Countwise, the analytics module: a registry of analytics back-ends (each a
// Service of this module) that it starts together. Back-ends register in
// their load hook; the module's start starts every registered one and
// reports Initialized once all have answered (whatever each answered), or
// FailedToInitialize when none is registered. Callers pick a back-end by
// interface with Service<T>(), which may find none. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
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

/// Event names, tokens and conversions from the module's current configuration
/// (so remote values apply).
class CountwiseUtility {
public:
    /// Tag + level in the configured numeric format + "_" + `eventType` (such as "start").
    [[nodiscard]] static std::string GetLevelEventName(std::int64_t level,
                                                       const std::string& eventType);
    [[nodiscard]] static std::string GetLevelEventName(std::uint64_t level,
                                                       const std::string& eventType);
    [[nodiscard]] static std::string GetLevelEventName(int level, const std::string& eventType) {
        return GetLevelEventName(static_cast<std::int64_t>(level), eventType);
    }
    [[nodiscard]] static std::string GetLevelEventName(unsigned level,
                                                       const std::string& eventType) {
        return GetLevelEventName(static_cast<std::uint64_t>(level), eventType);
    }
    [[nodiscard]] static std::string GetECPMEventName(int ecpm);
    [[nodiscard]] static std::string GetCumulativeRevenueEventName(int revenueInCents);
    [[nodiscard]] static std::string GetCumulativeRevenueCountEventName(int revenueInCents);

    /// The token back-end interface T sends for `eventName`: the entry's
    /// attribution token for IAdjustAnalyticsService, its token for the
    /// others; an unmapped name (with a Warn) itself; an empty name none.
    template <class T>
    [[nodiscard]] static std::optional<std::string> GetToken(const std::string& eventName) {
        return TokenOf(eventName, std::is_same_v<T, IAdjustAnalyticsService>);
    }
    [[nodiscard]] static bool IsConversionEvent(const std::string& eventName);
    [[nodiscard]] static int ConversionValue(const std::string& eventName);
    [[nodiscard]] static bool TryGetConversionValue(const std::string& eventName,
                                                    int& conversionValue);

private:
    [[nodiscard]] static std::optional<std::string> TokenOf(const std::string& eventName,
                                                            bool attribution);
};

class CountwiseDebugger
    : public Rigwright::ModuleDebugger<CountwiseDebugger, Countwise, CountwiseConfig> {
public:
    CountwiseDebugger() = default;

protected:
    /// The base's entries, then one read-only row per registered back-end.
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override {}
};

template <class T>
T* Countwise::Service() {
    for (auto* service : Instance().services_)
        if (auto* match = dynamic_cast<T*>(service)) return match;
    return nullptr;
}

}  // namespace QuorvaleGames::CountwiseModule
