#pragma once
// A local notification as the notifications module schedules and stores it,
// and the payload a tapped notification hands back (JSON text in ExtraData).

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/DateTime.h"
#include "services/liveops/analytics/IAnalyticsService.h"

namespace QuorvaleGames::PingleyModule {

struct Notification {
    std::int32_t Id = 0;
    std::string Title;
    std::string Subtitle;  ///< not passed to the device
    std::string Body;
    std::string SmallIcon;  ///< passed only when not empty
    std::string LargeIcon;  ///< passed only when not empty
    bool ShowInForeground = false;
    engine::DateTime DeliveryDate;  ///< local time
    std::optional<engine::TimeSpan> RepeatInterval;
    std::optional<engine::TimeSpan>
        DeliveryInterval;  ///< when set, decides DeliveryDate at scheduling
    std::string ExtraData;

    void SetDeliveryDelay(std::optional<engine::TimeSpan> delay) { DeliveryInterval = delay; }
    void SetDeliveryDate(engine::DateTime date) { DeliveryDate = date; }
    void SetRepeatInterval(std::optional<engine::TimeSpan> interval) { RepeatInterval = interval; }
    [[nodiscard]] std::string ToString() const;

    /// The stored form ("ScheduledNotifications" holds a list of these).
    [[nodiscard]] nlohmann::json ToJson() const;
    /// Reads the stored form; absent fields keep their defaults. A field of
    /// another kind or beyond its range throws std::invalid_argument naming it.
    [[nodiscard]] static Notification FromJson(const nlohmann::json& j);

    /// The payload: an analytics event name and its parameters.
    struct NotificationEventData {
        std::string Name;
        CountwiseModule::AnalyticsParameters Parameters;
        [[nodiscard]] std::string ToJsonText() const;
        /// Throws on text that is not such an object.
        [[nodiscard]] static NotificationEventData Parse(const std::string& text);
    };
};

}  // namespace QuorvaleGames::PingleyModule
