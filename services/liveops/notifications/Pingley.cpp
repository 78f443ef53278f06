/*
 * Runs the local notifications module from permission to tap. The start goes from Initialize
 * through CheckPermission, and through RequestPermission if the player must be asked, to Finish,
 * which creates the device adapter. The static scheduling calls need both a ready module and that
 * adapter, and otherwise return without effect. The adapter calls back into this module for the
 * hour check and for the list of scheduled notifications, which is cached in memory and written to
 * the store at each change. Taps and receipts come back through the two handlers given to the
 * adapter.
 */
#include "services/liveops/notifications/Pingley.h"

#include <algorithm>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Enum.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/RoutineManager.h"
#include "platform/notifications/DeviceNotifications.h"
#include "services/liveops/analytics/AdjustAnalyticsService.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/analytics/EngineAnalyticsService.h"
#include "services/liveops/analytics/FirebaseAnalyticsService.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace QuorvaleGames::PingleyModule {

using platform::DeviceNotifications;
using Permission = DeviceNotifications::Permission;
using Rigwright::InitializationResult;
using SkyvaneModule::Skyvane;

namespace {

constexpr const char* ListKey = "ScheduledNotifications";

// The switch has no default, so compilers that check enum switches can point out a value without a
// case; such a value reads as "Unknown" in the log.
std::string PermissionName(Permission p) {
    switch (p) {
        case Permission::NotRequested:
            return "NotRequested";
        case Permission::Allowed:
            return "Allowed";
        case Permission::Denied:
            return "Denied";
        case Permission::DeniedDontAskAgain:
            return "DeniedDontAskAgain";
        case Permission::RequestPending:
            return "RequestPending";
        case Permission::NotificationsBlockedForApp:
            return "NotificationsBlockedForApp";
    }
    return "Unknown";
}

}  // namespace

Pingley::Pingley() : logger_(&Utilities::LogManager::GetLogger("Pingley")) {}

void Pingley::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "Pingley", [] { OnLoad(); });
}

void Pingley::OnLoad() {
    // The configuration is registered before the start, which itself waits on remote settings.
    Skyvane::RegisterConfig(Config());
    InitializeOnLoad();
}

// ---- start ------------------------------------------------------------------------------

void Pingley::Initialize(Rigwright::ResultSetter setResult) {
    // The result of the remote settings is ignored, so a failed fetch does not stop notifications.
    // `setResult` is captured by copy because the callback may run after this call has returned.
    AfterRequired(Skyvane::Instance(),
                  [this, setResult](InitializationResult) { CheckPermission(setResult); });
}

// Each status listed here leads to a result, at once or through the request routine. A new status
// needs its own case, or the start would end without reporting anything.
void Pingley::CheckPermission(const Rigwright::ResultSetter& setResult) {
    switch (DeviceNotifications::PermissionStatus()) {
        case Permission::Allowed:
            return Finish(setResult);
        case Permission::NotRequested:
        case Permission::RequestPending:
            Rigwright::Routines::Extensions::Start(RequestPermission(setResult));
            return;
        case Permission::Denied:
        case Permission::DeniedDontAskAgain:
        case Permission::NotificationsBlockedForApp:
            return setResult(InitializationResult::FailedToInitialize);
    }
}

// Takes `setResult` by value because the coroutine outlives the call that started it; a reference
// parameter could dangle after the first wait. The status is polled once per frame until it is no
// longer pending, so the game keeps running while the player decides.
engine::Routine Pingley::RequestPermission(Rigwright::ResultSetter setResult) {
    const auto request = DeviceNotifications::RequestPermission();
    while (request->Status() == Permission::RequestPending) co_await engine::NextFrame();
    logger_->Debug("PermissionRequest: " + PermissionName(request->Status()));
    // A refusal means the device will not show them: schedule nothing.
    if (request->Status() != Permission::Allowed)
        co_return setResult(InitializationResult::FailedToInitialize);
    Finish(setResult);
}

void Pingley::Finish(const Rigwright::ResultSetter& setResult) {
    platform_ = std::make_unique<AndroidNotificationPlatform>(
        [this](std::int32_t id, const std::string& data) { OnNotificationClicked(id, data); },
        [this](std::int32_t id, const std::string& data) { OnNotificationReceived(id, data); });
    // The adapter must exist before the result is reported: code that was waiting for the start
    // may schedule at once, and ScheduleNotification returns early without an adapter.
    setResult(InitializationResult::Initialized);
    platform_->CheckLastIntent();  // after the start: the back-ends may be waiting on it
}

// ---- scheduling -------------------------------------------------------------------------

void Pingley::ScheduleNotification(const Notification& notification, bool overrideSameId) {
    auto& self = Instance();
    if (!self.Ready() || !self.platform_) return;
    // The old notification goes before the new date is checked, so if the adapter refuses the new
    // date, nothing remains scheduled under this id. Without the override, an earlier list entry
    // with the same id stays beside the new one.
    if (overrideSameId) CancelNotification(notification.Id);
    self.platform_->ScheduleNotification(notification);
    self.logger_->Debug("Scheduled Notification ID: " + std::to_string(notification.Id));
}

void Pingley::CancelNotification(std::int32_t id) {
    auto& self = Instance();
    if (!self.Ready() || !self.platform_) return;
    self.platform_->CancelNotification(id);
    self.logger_->Debug("Canceled Notification ID: " + std::to_string(id));
}

void Pingley::CancelAllScheduledNotifications() {
    auto& self = Instance();
    if (!self.Ready() || !self.platform_) return;
    self.platform_->CancelAllScheduledNotifications();
    self.logger_->Debug("All notifications are canceled.");
}

// Turns the time into a fractional hour and compares it with both bounds: 21:30 becomes 21.5 and
// passes the default 7 to 22, 22:00 still passes, and 22:01 does not. Seconds are not counted. The
// range cannot cross midnight: with a start of 22 and an end of 7, every hour would be refused.
// Without a configuration, the defaults written here apply.
bool Pingley::IsNotificationTimeInvalid(const engine::DateTime& time) {
    const auto config = Config();
    const float start = config ? config->timeRangeStart : 7.0F;
    const float end = config ? config->timeRangeEnd : 22.0F;
    const float hour = static_cast<float>(time.Hour()) + static_cast<float>(time.Minute()) / 60.0F;
    return hour < start || hour > end;
}

bool Pingley::ValidateNotification(const Notification& notification) {
    auto& self = Instance();
    // Answers false while there is no adapter, and otherwise asks the device rather than the
    // stored list.
    return self.platform_ && self.platform_->ValidateNotification(notification);
}

// ---- the stored list --------------------------------------------------------------------

HoardlyModule::Hoardly& Pingley::Store() {
    // Opened on first use, so the list can be read before the module has started.
    if (!store_) store_ = HoardlyModule::Hoardly::Preferences("Pingley", {}, true);
    return *store_;
}

// Reads the store on the first call and answers from memory afterwards; the optional tells "not
// read yet" from "read and empty". The reference points into that cache, which
// SetScheduledNotifications replaces, so callers that change the list work on a copy.
const std::vector<Notification>& Pingley::ScheduledNotifications() {
    auto& self = Instance();
    if (!self.scheduled_) {
        self.scheduled_.emplace();
        const auto text = self.Store().Get<std::string>(ListKey, "");
        // With exceptions turned off, bad text gives a discarded value, which is not an array and
        // so takes the error branch. Empty text does not parse either, hence the separate tests
        // that let a first run pass without an error.
        const auto list = nlohmann::json::parse(text, nullptr, false);
        if (!text.empty() && !list.is_array()) {
            // An unreadable list starts empty; the device keeps what it holds.
            self.logger_->Error("The stored notification list is unreadable.");
        } else if (!text.empty()) {
            // One unreadable entry is dropped alone; the others are kept.
            for (std::size_t i = 0; i < list.size(); ++i) {
                try {
                    self.scheduled_->push_back(Notification::FromJson(list[i]));
                } catch (const std::exception& e) {
                    self.logger_->Error("Stored notification " + std::to_string(i) +
                                        " is unreadable (" + e.what() + "); dropped.");
                }
            }
        }
    }
    return *self.scheduled_;
}

// Replaces the whole list without reading the old one, so a caller that adds or removes an entry
// must begin from ScheduledNotifications(). The JSON is built first, because the move leaves
// `notifications` without its entries.
void Pingley::SetScheduledNotifications(std::vector<Notification> notifications) {
    auto& self = Instance();
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : notifications) list.push_back(n.ToJson());
    self.scheduled_ = std::move(notifications);
    self.Store().Set<std::string>(ListKey, list.dump());
}

engine::Event<void(std::int32_t, const std::string&)>& Pingley::NotificationClicked() {
    return Instance().clicked_;
}

engine::Event<void(std::int32_t, const std::string&)>& Pingley::NotificationReceived() {
    return Instance().received_;
}

// ---- device answers ---------------------------------------------------------------------

void Pingley::OnNotificationReceived(std::int32_t id, const std::string& payload) {
    logger_->Debug("OnNotificationReceived ID: " + std::to_string(id) + "; Data: " + payload);
    received_.Invoke(id, payload);
}

void Pingley::OnNotificationClicked(std::int32_t id, const std::string& payload) {
    using namespace CountwiseModule;
    logger_->Debug("OnNotificationClicked ID: " + std::to_string(id) + "; Data: " + payload);
    // Listeners are told before the payload is parsed, so they also hear of taps whose payload is
    // empty or unreadable. Analytics needs a payload with an event name.
    clicked_.Invoke(id, payload);
    if (payload.empty()) return;
    try {
        const auto data = Notification::NotificationEventData::Parse(payload);
        if (data.Name.empty()) return;
        const auto analytics = Countwise::Config();
        // Only Adjust depends on the event being listed in the analytics configuration. The other
        // two back-ends get it either way, and a back-end without a service is skipped.
        if (analytics && analytics->FindEvent(data.Name)) {
            if (auto* adjust = Countwise::Service<IAdjustAnalyticsService>())
                adjust->SendCustom(data.Name, data.Parameters);
        } else {
            logger_->Error(data.Name + " doesn't exist in CountwiseEvents.");
        }
        if (auto* cloud = Countwise::Service<IFirebaseAnalyticsService>())
            cloud->SendCustom(data.Name, data.Parameters);
        if (auto* engineAnalytics = Countwise::Service<IEngineAnalyticsService>())
            engineAnalytics->SendCustom(data.Name, data.Parameters);
    } catch (const std::exception& e) {
        logger_->Error(std::string(e.what()));
    }
}

void PingleyDebugger::InitializeOptionalParameters() {
    AddOptionalButton(
        "LogScheduledNotifications",
        [] {
            const auto& list = Pingley::ScheduledNotifications();
            const auto& log = Pingley::Instance().Logger();
            log.Debug("Scheduled Notifications Count: " + std::to_string(list.size()));
            for (const auto& n : list) log.Debug(n.ToString());
        },
        0);
    // Compares the stored list with the device. Firing does not remove an entry from the list
    // here, so "False" marks one that the device no longer holds.
    AddOptionalButton(
        "ValidateNotifications",
        [] {
            for (const auto& n : Pingley::ScheduledNotifications())
                Pingley::Instance().Logger().Debug(
                    std::to_string(n.Id) + ": " +
                    (Pingley::ValidateNotification(n) ? "True" : "False"));
        },
        1);
    AddOptionalButton(
        "CancelAllScheduledNotifications", [] { Pingley::CancelAllScheduledNotifications(); }, 2);
}

// The two bounds have separate remote keys and can change independently; the start has to stay at
// or below the end for any hour to be valid.
void PingleyConfig::Describe(engine::Describer& d) {
    ModuleConfig::Describe(d);
    d.Field("Enabled", enabled, SkyvaneModule::RemoteSetting("notificationsEnabled", true));
    d.Field("timeRangeStart", timeRangeStart,
            SkyvaneModule::RemoteSetting("notificationTimeRangeStart", true));
    d.Field("timeRangeEnd", timeRangeEnd,
            SkyvaneModule::RemoteSetting("notificationTimeRangeEnd", true));
}

}  // namespace QuorvaleGames::PingleyModule
