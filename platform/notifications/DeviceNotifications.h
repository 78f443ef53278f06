#pragma once
// Stand-in of the device's local-notification service (the Android
// notification centre): the permission and its request, channels, scheduled
// notifications with their fire times on the virtual wall clock, the
// received event and the last notification intent (the notification that
// opened or resumed the app), scriptable in the device profile or by Tap().
// Main thread only.
//   "sdk": {"notifications": {
//     "permission": "Allowed",      NotRequested, Allowed, Denied, DeniedDontAskAgain,
//                                   RequestPending, NotificationsBlockedForApp
//     "requestAnswer": "Allowed",   what the player answers to the system request
//     "requestFrames": 2,           frames the request stays pending
//     "lastIntent": {"id": 3, "payload": "..."}}}   the app was opened from a notification

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

namespace platform {

class DeviceNotifications {
public:
    enum class Permission {
        NotRequested = 0,
        Allowed = 1,
        Denied = 2,
        DeniedDontAskAgain = 3,
        RequestPending = 4,
        NotificationsBlockedForApp = 5
    };

    struct Channel {
        std::string id, name, description;
        int importance = 3;
    };

    struct Notification {
        std::string title, body;
        engine::DateTime fireTime;  ///< local wall-clock time
        std::optional<engine::TimeSpan> repeatInterval;
        std::string intentData, smallIcon, largeIcon;
    };

    struct Scheduled {
        int id = 0;
        std::string channelId;
        Notification notification;
    };

    struct Intent {
        int id = 0;
        std::string payload;
    };

    /// A permission request the caller polls each frame.
    class PermissionRequest {
    public:
        [[nodiscard]] Permission Status() const;

    private:
        friend class DeviceNotifications;
        int answerFrame_ = 0;
        Permission answer_ = Permission::Allowed;
    };

    using ReceivedHandler = std::function<void(const Intent&)>;

    // ---- the service ----
    [[nodiscard]] static Permission PermissionStatus();
    [[nodiscard]] static std::shared_ptr<PermissionRequest> RequestPermission();
    static void RegisterChannel(const Channel& channel);
    static void Initialize();
    static void SendNotification(const Notification& notification, const std::string& channelId,
                                 int id);
    static void CancelScheduledNotification(int id);
    static void CancelAllScheduledNotifications();
    [[nodiscard]] static bool IsScheduled(int id);
    /// Subscribes to received notifications; returns a token for Unsubscribe.
    static int SubscribeReceived(ReceivedHandler handler);
    static void UnsubscribeReceived(int token);
    [[nodiscard]] static std::optional<Intent> GetLastNotificationIntent();

    // ---- what the device holds (this launch) ----
    [[nodiscard]] static const std::vector<Scheduled>& ScheduledNotifications();
    [[nodiscard]] static const std::vector<Channel>& Channels();
    [[nodiscard]] static bool Initialized();
    /// Tests: the player taps notification `id` (the app opens from it).
    static void Tap(int id, const std::string& payload);
};

}  // namespace platform
