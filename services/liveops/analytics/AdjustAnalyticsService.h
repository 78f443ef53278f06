#pragma once
// The attribution back-end over the attribution SDK. Its start hands the SDK
// every option of its settings asset and the four callbacks, keeps the SDK in
// offline mode while the device is offline and follows the pause state; the
// launch URL and links that open the running application go to it. Its
// sends (custom events, ad revenue, eCPM events, the deep-link event) are
// held until it has started, and dropped when consent refuses. It keeps the
// attribution id (AdjustID) across launches and passes it to the second ad
// platform. The SDK calls back on its own threads: log lines and the
// attribution change are re-posted to the main thread. Main thread otherwise.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/runtime/Logger.h"
#include "foundation/storage/Hoardly.h"
#include "platform/attribution/AttributionSdk.h"
#include "services/liveops/analytics/AdjustAnalyticsServiceConfig.h"
#include "services/liveops/analytics/AnalyticsBackend.h"

namespace QuorvaleGames::CountwiseModule {

/// Read-only attribution data (the SDK's attribution record).
using IAttributionInfo = platform::AttributionSdk::Attribution;
using AttributionChangedDelegate = std::function<void(const IAttributionInfo&)>;

class AdjustAnalyticsService : public AnalyticsBackend<AdjustAnalyticsService>,
                               public IAdjustAnalyticsService {
public:
    static constexpr const char* Sdk = "adjust";
    static constexpr const char* StoreId = "AdjustAnalyticsService";

    AdjustAnalyticsService();
    using Service::Initialize;

    // ---- the attribution id ----
    /// The stored "AdjustID", else the SDK's current id (asked on every read).
    [[nodiscard]] static std::string AdjustID();
    static void SetAdjustID(const std::string& id);
    [[nodiscard]] static std::shared_ptr<AdjustAnalyticsServiceConfig> ServiceConfig();

    // ---- sends (held until started) ----
    void SendCustom(const std::string& eventName, const OptionalParameters& parameters) override;
    void SendAdRevenue(double revenue, const std::string& networkName, const std::string& adUnitId,
                       const std::string& placement, const std::string& sdkSource,
                       const std::string& currency) override;
    void SendAdRevenue(const std::string& source, const std::string& payload);
    void SendECPMEvent(const std::string& eventName, double ecpm,
                       const std::string& currency) override;
    void UpdateConversion(int conversionValue);
    void UpdateConversion(const std::string&) {}

    // ---- attribution (at once) ----
    [[nodiscard]] IAttributionInfo GetAttribution();
    void SetAttributionChangeCallback(AttributionChangedDelegate callback);

    // ---- load hook ----
    /// Before the first scene: registers the settings with remote settings
    /// and this back-end with the analytics module.
    static void OnLoad();

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    [[nodiscard]] platform::AttributionSdk::Config BuildConfig(
        const AdjustAnalyticsServiceConfig& settings);
    [[nodiscard]] static std::string SdkSource(const std::string& sdkSource);
    /// Runs `send` once started, unless consent refuses by then.
    void Held(const std::string& methodName, std::function<void()> send);
    void OnDeferredDeeplink(const std::string& url);
    void OnAttributionChanged(const IAttributionInfo& attribution);
    void DebugLogMainThread(const std::string& message) const;
    /// Links that open the application go to the SDK, the launch URL first.
    void OpenLinks() const;
    void FollowDevice();

    Utilities::Logger* logger_;
    IAttributionInfo attribution_{};  ///< the shared empty attribution at first
    AttributionChangedDelegate attributionChanged_;
};

}  // namespace QuorvaleGames::CountwiseModule
