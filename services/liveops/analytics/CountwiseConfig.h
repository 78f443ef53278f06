#pragma once
// The analytics module's configuration asset ("Config/CountwiseConfig"): the
// events map (the game's event names to the tokens the back-ends send) and
// the tags and number formats of the level, eCPM and revenue-threshold event
// names. Analytics always needs the network.

#include <string>
#include <vector>

#include "foundation/framework/ModuleConfig.h"

namespace QuorvaleGames::CountwiseModule {

/// How bad a configuration check found the events map; it only rises.
enum class ValidationSeverity { None = 0, Warning = 1, Error = 2 };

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
    /// The editor check of this entry's tokens (see CountwiseConfig::ValidateEvents).
    void ValidateToken(const std::string& key, std::string& errorMessage,
                       ValidationSeverity& messageType) const;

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

/// The checks' shared helpers.
class UtilityExtensions {
public:
    /// Checks one key and its entry (none: a missing value).
    static bool ValidateEvent(const std::string& key, const AnalyticsEvent* analyticsEvent,
                              std::string& errorMessage, ValidationSeverity& messageType);
    static void AppendErrorInternal(const std::string& message, std::string& errorMessage,
                                    ValidationSeverity& infoMessageType);
    static void AppendWarningInternal(const std::string& message, std::string& errorMessage,
                                      ValidationSeverity& infoMessageType);
};

class CountwiseConfig : public Rigwright::StoredModuleConfig<true> {
public:
    void Describe(engine::Describer& d) override;

    /// The configuration editor's check of the events map (nothing calls it
    /// while the game runs): resets both out-values, appends one
    /// "\n[ERROR] " or "\n[WARNING] " line per finding, and answers whether
    /// nothing was found. An absent map is valid and touches neither value.
    static bool ValidateEvents(const std::vector<AnalyticsEventEntry>* eventList,
                               std::string& errorMessage, ValidationSeverity& messageType);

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
