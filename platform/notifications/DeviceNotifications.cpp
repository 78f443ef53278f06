/*
 * Simulates a device's local notifications in memory, with one state object behind all the static
 * calls. The first call that needs the state fills it from the "notifications" profile section;
 * later calls read and change that same object. A permission request takes its answer from the
 * state when it is made and then depends only on the frame count. Scheduling and cancelling edit a
 * list by id, while the last intent comes from the profile or from Tap.
 */
#include "platform/notifications/DeviceNotifications.h"

#include <algorithm>
#include <array>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Enum.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "platform/core/SdkSettings.h"

namespace platform {

// Pairs each permission with its text spelling, which is what the profile uses. A new enum value
// needs an entry here as well. The parameter is unnamed because only its type matters, to select
// the overload.
constexpr auto EnumNames(DeviceNotifications::Permission) {
    using P = DeviceNotifications::Permission;
    using E = engine::EnumEntry<P>;
    return std::array{E{P::NotRequested, "NotRequested"},
                      E{P::Allowed, "Allowed"},
                      E{P::Denied, "Denied"},
                      E{P::DeniedDontAskAgain, "DeniedDontAskAgain"},
                      E{P::RequestPending, "RequestPending"},
                      E{P::NotificationsBlockedForApp, "NotificationsBlockedForApp"}};
}

namespace {

using Permission = DeviceNotifications::Permission;

struct State {
    bool read = false;
    // These initial values are the defaults that hold when the profile says nothing.
    Permission permission = Permission::Allowed;
    Permission requestAnswer = Permission::Allowed;
    int requestFrames = 2;
    std::optional<DeviceNotifications::Intent> lastIntent;
    std::vector<DeviceNotifications::Channel> channels;
    std::vector<DeviceNotifications::Scheduled> scheduled;
    bool initialized = false;
    int nextToken = 1;
    std::map<int, DeviceNotifications::ReceivedHandler> received;
};

Permission ReadPermission(const SdkSettings& profile, const char* key, Permission fallback) {
    std::string text;
    profile.Take(key, text);
    // An empty text means the setting was not given, so the fallback applies without a warning;
    // only a text that fails to parse is reported.
    if (text.empty()) return fallback;
    Permission value = fallback;
    if (!engine::EnumTryParse(text, value))
        profile.Warn(key, "'" + text + "' is not a permission; using the default.");
    return value;
}

/// The intent the app was opened from; a mistyped field is named and keeps its default.
DeviceNotifications::Intent ReadIntent(const SdkSettings& profile, const nlohmann::json& intent) {
    DeviceNotifications::Intent i;
    if (const auto id = intent.find("id"); id != intent.end()) {
        // A JSON number written as 3.0 is held as a float, so it takes the warning branch and the
        // id stays 0.
        if (id->is_number_integer())
            i.id = id->get<int>();
        else
            profile.Warn("lastIntent.id", "is not a whole number; using 0.");
    }
    if (const auto payload = intent.find("payload"); payload != intent.end()) {
        if (payload->is_string())
            i.payload = payload->get<std::string>();
        else
            profile.Warn("lastIntent.payload", "is not a text; using none.");
    }
    return i;
}

State& TheState() {
    auto& s = engine::ResetOnce::Static<State>();
    if (!s.read) {
        // Set before the profile is read, so the settings are loaded once and later changes, such
        // as an answered permission, are not overwritten.
        s.read = true;
        const SdkSettings profile("notifications");
        s.permission = ReadPermission(profile, "permission", Permission::Allowed);
        s.requestAnswer = ReadPermission(profile, "requestAnswer", Permission::Allowed);
        profile.Take("requestFrames", s.requestFrames);
        // An intent that is absent or not an object leaves `lastIntent` empty, which callers see
        // as no notification having opened the app.
        if (const auto* intent = profile.Find("lastIntent"); intent && intent->is_object())
            s.lastIntent = ReadIntent(profile, *intent);
    }
    return s;
}

}  // namespace

Permission DeviceNotifications::PermissionRequest::Status() const {
    // With a request made in frame 100 and 2 request frames, the answer frame is 102: frames 100
    // and 101 report RequestPending, 102 and later the answer. With 0 frames the answer is there
    // at once.
    return engine::Time::frameCount() >= answerFrame_ ? answer_ : Permission::RequestPending;
}

Permission DeviceNotifications::PermissionStatus() {
    return TheState().permission;
}

// The answer is copied into the request, so each request keeps its own frame and result.
// PermissionStatus gives the answer straight away, while the returned request still reports
// pending.
std::shared_ptr<DeviceNotifications::PermissionRequest> DeviceNotifications::RequestPermission() {
    auto& s = TheState();
    auto request = std::make_shared<PermissionRequest>();
    request->answerFrame_ = engine::Time::frameCount() + s.requestFrames;
    request->answer_ = s.requestAnswer;
    s.permission = s.requestAnswer;  // what the device reports from then on
    return request;
}

void DeviceNotifications::RegisterChannel(const Channel& channel) {
    // Channels are appended without comparing ids, so registering one id twice lists it twice.
    TheState().channels.push_back(channel);
}

void DeviceNotifications::Initialize() {
    TheState().initialized = true;
}

void DeviceNotifications::SendNotification(const Notification& notification,
                                           const std::string& channelId, int id) {
    auto& s = TheState();
    // An explicit id replaces the notification scheduled under it.
    std::erase_if(s.scheduled, [id](const Scheduled& n) { return n.id == id; });
    // The erase above keeps at most one entry per id; a replaced notification moves to the end of
    // the list.
    s.scheduled.push_back({id, channelId, notification});
}

// An id that is not scheduled is ignored.
void DeviceNotifications::CancelScheduledNotification(int id) {
    std::erase_if(TheState().scheduled, [id](const Scheduled& n) { return n.id == id; });
}

void DeviceNotifications::CancelAllScheduledNotifications() {
    TheState().scheduled.clear();
}

bool DeviceNotifications::IsScheduled(int id) {
    const auto& all = TheState().scheduled;
    return std::any_of(all.begin(), all.end(), [id](const Scheduled& n) { return n.id == id; });
}

int DeviceNotifications::SubscribeReceived(ReceivedHandler handler) {
    auto& s = TheState();
    s.received.emplace(s.nextToken, std::move(handler));
    // Tokens start at 1 and count up, so a token is not handed out again after its handler is
    // removed. Unsubscribing an unknown token does nothing.
    return s.nextToken++;
}

void DeviceNotifications::UnsubscribeReceived(int token) {
    TheState().received.erase(token);
}

// Returns a copy and does not consume the intent: asking again gives the same one until Tap
// replaces it.
std::optional<DeviceNotifications::Intent> DeviceNotifications::GetLastNotificationIntent() {
    return TheState().lastIntent;
}

// The reference shows the live list, so sending or cancelling while iterating over it invalidates
// the iterators.
const std::vector<DeviceNotifications::Scheduled>& DeviceNotifications::ScheduledNotifications() {
    return TheState().scheduled;
}

const std::vector<DeviceNotifications::Channel>& DeviceNotifications::Channels() {
    return TheState().channels;
}

bool DeviceNotifications::Initialized() {
    return TheState().initialized;
}

// Only the last intent changes; an entry scheduled under this id stays in the list.
void DeviceNotifications::Tap(int id, const std::string& payload) {
    TheState().lastIntent = Intent{id, payload};
}

}  // namespace platform
