#pragma once
// Pingley, the local notifications module. Its start waits for remote
// settings (whatever their answer), then for the device's permission to post
// notifications: allowed starts the device adapter; not yet asked (or
// pending) runs the system request and starts only when the player allows it;
// denied or blocked for the app fails the start, and nothing is ever
// scheduled for a device that will not show it. It keeps the list of what it
// scheduled in its own store ("Pingley"), and turns a tapped notification's
// payload into one analytics event per back-end. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/Routine.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/Logger.h"
#include "foundation/storage/Hoardly.h"
#include "services/liveops/notifications/Notification.h"
#include "services/liveops/notifications/NotificationPlatform.h"
#include "services/liveops/notifications/PingleyConfig.h"

namespace QuorvaleGames::PingleyModule {

class PingleyDebugger;

class Pingley : public Rigwright::Module<Pingley, PingleyConfig, PingleyDebugger> {
public:
    Pingley();
    using Module::Initialize;

    // ---- scheduling (ignored until Ready) ----
    /// Schedules `notification`; with `overrideSameId` the same id is cancelled first.
    static void ScheduleNotification(const Notification& notification, bool overrideSameId);
    static void CancelNotification(std::int32_t id);
    static void CancelNotification(const Notification& notification) {
        CancelNotification(notification.Id);
    }
    static void CancelAllScheduledNotifications();
    /// Outside the configured hours (the bounds themselves are valid).
    [[nodiscard]] static bool IsNotificationTimeInvalid(const engine::DateTime& time);
    [[nodiscard]] static bool ValidateNotification(const Notification& notification);

    // ---- the stored list ----
    [[nodiscard]] static const std::vector<Notification>& ScheduledNotifications();
    static void SetScheduledNotifications(std::vector<Notification> notifications);

    // ---- events (id, payload) ----
    [[nodiscard]] static engine::Event<void(std::int32_t, const std::string&)>&
    NotificationClicked();
    [[nodiscard]] static engine::Event<void(std::int32_t, const std::string&)>&
    NotificationReceived();

    // ---- load hooks ----
    /// Before the first scene: "Pingley" asks for the debug page, registers
    /// the configuration with remote settings and starts when AutoInitialize is set.
    static void AddLoadHooks(engine::LoadHooks& hooks);
    static void OnLoad();

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    void CheckPermission(const Rigwright::ResultSetter& setResult);
    engine::Routine RequestPermission(Rigwright::ResultSetter setResult);
    void Finish(const Rigwright::ResultSetter& setResult);
    void OnNotificationClicked(std::int32_t id, const std::string& payload);
    void OnNotificationReceived(std::int32_t id, const std::string& payload);
    [[nodiscard]] HoardlyModule::Hoardly& Store();

    Utilities::Logger* logger_;
    std::unique_ptr<AndroidNotificationPlatform> platform_;
    std::unique_ptr<HoardlyModule::HoardlyPreferences> store_;
    std::optional<std::vector<Notification>> scheduled_;
    engine::Event<void(std::int32_t, const std::string&)> clicked_;
    engine::Event<void(std::int32_t, const std::string&)> received_;
};

class PingleyDebugger : public Rigwright::ModuleDebugger<PingleyDebugger, Pingley, PingleyConfig> {
public:
    PingleyDebugger() = default;

protected:
    /// "LogScheduledNotifications", "ValidateNotifications", "CancelAllScheduledNotifications".
    void InitializeOptionalParameters() override;
};

}  // namespace QuorvaleGames::PingleyModule
