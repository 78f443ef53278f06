/*
 * Carries the module's notification calls to the Android notification service. A request passes
 * from ScheduleNotification through the delivery-hour check to the device, and only then into the
 * module's stored list. In the other direction, a notification received by the device goes
 * straight to one callback, while a tapped one is found by asking for the device's last intent and
 * goes to the other. Pause changes trigger that lookup after the start.
 */
#include "services/liveops/notifications/NotificationPlatform.h"

#include <algorithm>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Delegate.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/Logger.h"
#include "foundation/runtime/PauseStateManager.h"
#include "platform/notifications/DeviceNotifications.h"
#include "services/liveops/notifications/Pingley.h"

namespace QuorvaleGames::PingleyModule {

using platform::DeviceNotifications;

// Both subscriptions hold `this`, so the object has to stay at its address while they are active.
// Neither callback may be empty, since calling an empty std::function throws.
AndroidNotificationPlatform::AndroidNotificationPlatform(NotificationDelegate clicked,
                                                         NotificationDelegate received)
    : clicked_(std::move(clicked)),
      received_(std::move(received)),
      channelId_(engine::Application::identifier() + "_notifications") {
    pauseHandler_ =
        engine::Delegate<void(bool, bool)>(this, &AndroidNotificationPlatform::OnPauseChanged);
    Rigwright::PauseStateManager::Paused().Subscribe(pauseHandler_);
    receivedToken_ =
        DeviceNotifications::SubscribeReceived([this](const DeviceNotifications::Intent& intent) {
            received_(intent.id, intent.payload);
        });
    DeviceNotifications::RegisterChannel(
        {channelId_, engine::Application::productName() + " Notification Channel",
         "Application local notifications", 3});
    DeviceNotifications::Initialize();
}

void AndroidNotificationPlatform::OnPauseChanged(bool initial, bool) {
    if (!initial) CheckLastIntent();
}

void AndroidNotificationPlatform::CheckLastIntent() {
    const auto intent = DeviceNotifications::GetLastNotificationIntent();
    if (!intent) return;
    // The device answers with the same last intent at every pause and
    // resume; report each intent once.
    std::pair<std::int32_t, std::string> key{intent->id, intent->payload};
    // An empty optional equals no pair, so the first intent always passes. The key is stored
    // before the callback runs, so a handler that leads back here does not report the same intent
    // twice. It lives in memory only and starts empty with each new object.
    if (reportedIntent_ == key) return;
    reportedIntent_ = key;
    clicked_(intent->id, intent->payload);
}

void AndroidNotificationPlatform::ScheduleNotification(Notification notification) {
    // An interval replaces any given date and must be resolved first, because the hour check below
    // judges the final date: 2 hours from 21:00 gives 23:00, which the default bounds refuse.
    if (notification.DeliveryInterval)
        notification.DeliveryDate = engine::Time::Now() + *notification.DeliveryInterval;
    if (Pingley::IsNotificationTimeInvalid(notification.DeliveryDate)) {
        Pingley::Instance().Logger().Error("Notification " + std::to_string(notification.Id) +
                                           " won't be scheduled due to invalid delivery date: " +
                                           engine::Value(notification.DeliveryDate).ToString());
        return;
    }
    DeviceNotifications::Notification device;
    device.title = notification.Title;
    device.body = notification.Body;
    device.fireTime = notification.DeliveryDate;
    device.repeatInterval = notification.RepeatInterval;
    if (!notification.ExtraData.empty()) device.intentData = notification.ExtraData;
    if (!notification.SmallIcon.empty()) device.smallIcon = notification.SmallIcon;
    if (!notification.LargeIcon.empty()) device.largeIcon = notification.LargeIcon;
    DeviceNotifications::SendNotification(device, channelId_, notification.Id);
    // The list is copied, extended and stored whole. Entries with the same id are not merged here;
    // the caller cancels the old one first if it wants only one.
    auto list = Pingley::ScheduledNotifications();
    list.push_back(std::move(notification));
    Pingley::SetScheduledNotifications(std::move(list));
}

void AndroidNotificationPlatform::CancelNotification(std::int32_t id) {
    DeviceNotifications::CancelScheduledNotification(id);
    auto list = Pingley::ScheduledNotifications();
    // Removes every entry with this id, including repeats left by scheduling without override.
    std::erase_if(list, [id](const Notification& n) { return n.Id == id; });
    Pingley::SetScheduledNotifications(std::move(list));
}

void AndroidNotificationPlatform::CancelAllScheduledNotifications() {
    DeviceNotifications::CancelAllScheduledNotifications();
    Pingley::SetScheduledNotifications({});
}

bool AndroidNotificationPlatform::ValidateNotification(const Notification& notification) {
    return DeviceNotifications::IsScheduled(notification.Id);
}

NullNotificationPlatform& NullNotificationPlatform::Instance() {
    static NullNotificationPlatform instance;
    return instance;
}

}  // namespace QuorvaleGames::PingleyModule
