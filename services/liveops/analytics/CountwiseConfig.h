#pragma once
// The analytics module's configuration asset ("Config/CountwiseConfig"): the
// events map (the game's event names to the tokens the back-ends send) and
// the tags and number formats of the level, eCPM and revenue-threshold event
// names. Analytics always needs the network.

#include <string>
#include <vector>

#include "foundation/framework/ModuleConfig.h"

namespace QuorvaleGames::CountwiseModule {

/// One entry of the events map.
class AnalyticsEvent {
public:
    AnalyticsEvent() = default;
    AnalyticsEvent(std::string eventToken, std::string adjustEventToken, bool conversion,
                   int conversionNumber, bool overrideAdjustTokenForIos = false,
                   std::string adjustTokenIOS = {});
    void Describe(engine::Describer& d);

    /// The attribution token of the running platform: the iOS one where it
    /// is overridden and the device is not Android.
    [[nodiscard]] std::string adjustToken() const;

    std::string token;  ///< what back-ends other than the attribution one send
    std::string _adjustToken;
    bool _overrideAdjustTokenForIOS = false;
    std::string _adjustTokenIOS;
    bool isConversionEvent = false;
    int conversionValue = 0;

private:
    std::string legacyAdjustToken_;  ///< assets written under the older name "adjustToken"
};

/// A key and its entry, as the asset stores the map (in map order).
struct AnalyticsEventEntry {
    std::string key;
    AnalyticsEvent value;
    void Describe(engine::Describer& d);
};

class CountwiseConfig : public Rigwright::StoredModuleConfig<true> {
public:
    void Describe(engine::Describer& d) override;

    /// The entry of `name`; null when absent.
    [[nodiscard]] const AnalyticsEvent* FindEvent(const std::string& name) const;

    bool UseDefaultTimeoutForServices = true;  ///< carried for remote settings; unused
    int CustomTimeoutForServices = 10;         ///< carried for remote settings; unused
    std::vector<AnalyticsEventEntry> events;
    std::string DefaultECPMEventTag = "ecpmGreaterThan";
    std::string DefaultECPMEventFormatter;
    std::string DefaultCumulativeRevenueEventTag = "cumulativeRevenueGreaterThan";
    std::string DefaultCumulativeRevenueEventFormatter;
    std::string DefaultCumulativeRevenueCountEventTag = "cumulativeRevenueCountGreaterThan";
    std::string DefaultCumulativeRevenueCountEventFormatter;
    /// Leads every level event name.
    std::string DefaultLevelEventTag = "level";
    /// A numeric format of the level ("000", "D3"); empty: plain digits.
    std::string DefaultLevelEventFormatter;
};

}  // namespace QuorvaleGames::CountwiseModule
