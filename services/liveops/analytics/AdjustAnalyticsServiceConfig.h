#pragma once
// Settings of the attribution back-end ("Config/AdjustAnalyticsServiceConfig"),
// each handed to the attribution SDK at its start. The app secret's parts
// start from the build setting (AttributionSecret), never from the packaged
// asset; they follow their remote keys as secret fields, so their values are
// never logged or shown. The preinstall file path has no remote key.

#include <cstdint>
#include <string>

#include <array>

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"
#include "services/liveops/analytics/AttributionSecret.h"

namespace QuorvaleGames::CountwiseModule {

enum class AdjustLogLevel {
    Verbose = 1,
    Debug = 2,
    Info = 3,
    Warn = 4,
    Error = 5,
    Assert = 6,
    Suppress = 7
};
enum class AdjustEnvironment { Sandbox = 0, Production = 1 };
enum class AdjustUrlStrategy {
    Default = 0,
    DataResidencyEU = 1,
    DataResidencyTK = 2,
    DataResidencyUS = 3,
    India = 4,
    China = 5
};

constexpr auto EnumNames(AdjustLogLevel) {
    using E = engine::EnumEntry<AdjustLogLevel>;
    return std::array{E{AdjustLogLevel::Verbose, "Verbose"},  E{AdjustLogLevel::Debug, "Debug"},
                      E{AdjustLogLevel::Info, "Info"},        E{AdjustLogLevel::Warn, "Warn"},
                      E{AdjustLogLevel::Error, "Error"},      E{AdjustLogLevel::Assert, "Assert"},
                      E{AdjustLogLevel::Suppress, "Suppress"}};
}
constexpr auto EnumNames(AdjustEnvironment) {
    using E = engine::EnumEntry<AdjustEnvironment>;
    return std::array{E{AdjustEnvironment::Sandbox, "Sandbox"},
                      E{AdjustEnvironment::Production, "Production"}};
}
constexpr auto EnumNames(AdjustUrlStrategy) {
    using E = engine::EnumEntry<AdjustUrlStrategy>;
    return std::array{E{AdjustUrlStrategy::Default, "Default"},
                      E{AdjustUrlStrategy::DataResidencyEU, "DataResidencyEU"},
                      E{AdjustUrlStrategy::DataResidencyTK, "DataResidencyTK"},
                      E{AdjustUrlStrategy::DataResidencyUS, "DataResidencyUS"},
                      E{AdjustUrlStrategy::India, "India"},
                      E{AdjustUrlStrategy::China, "China"}};
}

class AdjustAnalyticsServiceConfig : public engine::Asset {
public:
    void Describe(engine::Describer& d) override;

    /// The app token of this build (the Android one).
    [[nodiscard]] const std::string& AppToken() const { return androidAppToken; }
    /// The SDK's lower-case name of the URL strategy; empty for Default.
    [[nodiscard]] std::string UrlStrategyName() const;

    std::string androidAppToken;
    std::string iosAppToken;
    bool deeplink = false;  ///< send the "onDeeplink" event for deferred deep links
    AdjustLogLevel logLevel = AdjustLogLevel::Suppress;
    AdjustEnvironment environment = AdjustEnvironment::Production;
    bool eventBuffering = false;
    bool sendInBackground = false;
    bool launchDeferredDeeplink = true;
    bool needsCost = false;
    bool coppaCompliant = false;
    bool linkMe = false;
    std::string defaultTracker;
    AdjustUrlStrategy urlStrategy = AdjustUrlStrategy::Default;
    double startDelay = 0;
    std::int64_t secretId = AttributionSecret::Build().secretId;
    std::int64_t info1 = AttributionSecret::Build().info1;
    std::int64_t info2 = AttributionSecret::Build().info2;
    std::int64_t info3 = AttributionSecret::Build().info3;
    std::int64_t info4 = AttributionSecret::Build().info4;
    bool preinstallTracking = false;
    std::string preinstallFilePath;
    bool playStoreKidsApp = false;
    bool iadInfoReading = true;
    bool adServicesInfoReading = true;
    bool idfaInfoReading = true;
    bool skAdNetworkHandling = true;
};

}  // namespace QuorvaleGames::CountwiseModule
