#pragma once
// The notifications module's device adapter. The Android one schedules on
// its own channel of the device's notification service, keeps the module's
// list of what it scheduled, and reports the notification that opened or
// resumed the app: at its creation and at every pause-state change, once per
// intent (the device keeps answering with the same last intent).

#include <functional>
#include <optional>
#include <string>

#include "foundation/framework/Subject.h"
#include "services/liveops/notifications/Notification.h"

namespace QuorvaleGames::PingleyModule {

/// Callback with the notification id and its payload.
using NotificationDelegate = std::function<void(std::int32_t, const std::string&)>;

class INotificationPlatform {
public:
    virtual ~INotificationPlatform() = default;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void ScheduleNotification(Notification notification) = 0;
    virtual void CancelNotification(std::int32_t id) = 0;
    /// True while the device still has the notification scheduled.
    [[nodiscard]] virtual bool ValidateNotification(const Notification& notification) = 0;
};

class AndroidNotificationPlatform final : public INotificationPlatform {
public:
    /// Lives for the launch (its subscriptions end with the launch's statics).
    AndroidNotificationPlatform(NotificationDelegate clicked, NotificationDelegate received);
    AndroidNotificationPlatform(const AndroidNotificationPlatform&) = delete;
    AndroidNotificationPlatform& operator=(const AndroidNotificationPlatform&) = delete;

    void CancelAllScheduledNotifications() override;
    void ScheduleNotification(Notification notification) override;
    void CancelNotification(std::int32_t id) override;
    [[nodiscard]] bool ValidateNotification(const Notification& notification) override;

    /// Reports the device's last intent unless it was reported already.
    void CheckLastIntent();

private:
    void OnPauseChanged(bool initial, bool paused);

    NotificationDelegate clicked_;
    NotificationDelegate received_;
    std::string channelId_;
    int receivedToken_ = 0;
    std::optional<std::pair<std::int32_t, std::string>> reportedIntent_;
    ::Utilities::Subject<bool>::SubscriptionCallback pauseHandler_;
};

/// Does nothing; nothing in this build selects it.
class NullNotificationPlatform final : public INotificationPlatform {
public:
    static NullNotificationPlatform& Instance();
    void CancelAllScheduledNotifications() override {}
    void ScheduleNotification(Notification) override {}
    void CancelNotification(std::int32_t) override {}
    [[nodiscard]] bool ValidateNotification(const Notification&) override { return false; }
};

}  // namespace QuorvaleGames::PingleyModule
