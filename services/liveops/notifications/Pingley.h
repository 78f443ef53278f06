#pragma once
// Pingley, the local notifications module. Its start waits for remote
// settings (whatever their answer), then reads the device's permission to post
// notifications: allowed reports Initialized; denied (either form) or blocked
// for the app reports FailedToInitialize; not yet asked or pending would run
// the system request, which is not part of this build yet, so the start goes
// on as if it had been answered and reports Initialized. Scheduling and the
// device notification platform are not built yet either. Main thread only.
//
// The simulated device gives the permission as
// "sdk": {"notifications": {"permission": "<NotificationPermission name>"}}
// (absent: Allowed).

#include <array>

#include "engine/core/Enum.h"
#include "engine/core/LoadHooks.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/Logger.h"
#include "services/liveops/notifications/PingleyConfig.h"

namespace QuorvaleGames::PingleyModule {

enum class NotificationPermission {
    NotRequested = 0,
    Allowed = 1,
    Denied = 2,
    DeniedDontAskAgain = 3,
    RequestPending = 4,
    NotificationsBlockedForApp = 5
};
constexpr auto EnumNames(NotificationPermission) {
    using E = engine::EnumEntry<NotificationPermission>;
    return std::array{
        E{NotificationPermission::NotRequested, "NotRequested"},
        E{NotificationPermission::Allowed, "Allowed"},
        E{NotificationPermission::Denied, "Denied"},
        E{NotificationPermission::DeniedDontAskAgain, "DeniedDontAskAgain"},
        E{NotificationPermission::RequestPending, "RequestPending"},
        E{NotificationPermission::NotificationsBlockedForApp, "NotificationsBlockedForApp"}};
}

class PingleyDebugger;

class Pingley : public Rigwright::Module<Pingley, PingleyConfig, PingleyDebugger> {
public:
    Pingley();
    using Module::Initialize;

    /// The device's current permission; an unknown value in the device
    /// profile logs a warning and reads as Allowed.
    [[nodiscard]] NotificationPermission ReadPermission() const;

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

    Utilities::Logger* logger_;
};

class PingleyDebugger : public Rigwright::ModuleDebugger<PingleyDebugger, Pingley, PingleyConfig> {
public:
    PingleyDebugger() = default;

protected:
    void InitializeOptionalParameters() override {}
};

}  // namespace QuorvaleGames::PingleyModule
