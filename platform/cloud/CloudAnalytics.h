#pragma once
// Stand-in of the cloud SDK's analytics calls: events with typed parameters,
// the user id, user properties and the collection switch. While collection is
// on, each event is appended to the "firebase" analytics outbox (see
// AnalyticsOutbox); while it is off the SDK drops events, as the real one
// does. Collection starts on, as the real SDK's does. Main thread only.
//   "sdk": {"cloudAnalytics": {"failingSends": 0}}   the next N sends throw

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/OrderedMap.h"

namespace platform {

class CloudAnalytics {
public:
    /// The SDK's standard event and parameter names.
    static constexpr const char* EventAppOpen = "app_open";
    static constexpr const char* EventAdImpression = "ad_impression";
    static constexpr const char* EventEarnVirtualCurrency = "earn_virtual_currency";
    static constexpr const char* EventLevelStart = "level_start";
    static constexpr const char* EventLevelEnd = "level_end";
    static constexpr const char* EventLevelUp = "level_up";
    static constexpr const char* EventScreenView = "screen_view";
    static constexpr const char* EventSpendVirtualCurrency = "spend_virtual_currency";
    static constexpr const char* EventTutorialBegin = "tutorial_begin";
    static constexpr const char* EventTutorialComplete = "tutorial_complete";
    static constexpr const char* ParameterAdPlatform = "ad_platform";
    static constexpr const char* ParameterAdSource = "ad_source";
    static constexpr const char* ParameterAdUnitName = "ad_unit_name";
    static constexpr const char* ParameterAdFormat = "ad_format";
    static constexpr const char* ParameterValue = "value";
    static constexpr const char* ParameterCurrency = "currency";
    static constexpr const char* ParameterVirtualCurrencyName = "virtual_currency_name";
    static constexpr const char* ParameterLevelName = "level_name";
    static constexpr const char* ParameterSuccess = "success";
    static constexpr const char* ParameterLevel = "level";
    static constexpr const char* ParameterCharacter = "character";
    static constexpr const char* ParameterScreenName = "screen_name";
    static constexpr const char* ParameterScreenClass = "screen_class";
    static constexpr const char* ParameterItemName = "item_name";
    static constexpr const char* UserPropertyAllowAdPersonalizationSignals =
        "allow_personalized_ads";

    /// One event parameter: a whole number, a floating-point number or a text.
    struct Parameter {
        std::string name;
        std::variant<std::int64_t, double, std::string> value;
    };

    /// Throws std::runtime_error while the profile's failing sends last.
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
    static void SetUserId(const std::string& id);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void SetAnalyticsCollectionEnabled(bool enabled);

    // ---- what the SDK was told (this launch) ----
    [[nodiscard]] static bool CollectionEnabled();
    [[nodiscard]] static const std::string& UserId();
    [[nodiscard]] static const engine::OrderedMap<std::string, std::string>& UserProperties();
};

}  // namespace platform
