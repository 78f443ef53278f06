#include "services/liveops/notifications/Pingley.h"

#include <string>

#include <nlohmann/json.hpp>

#include "foundation/runtime/LogManager.h"
#include "platform/core/SdkSettings.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace QuorvaleGames::PingleyModule {

using Rigwright::InitializationResult;
using SkyvaneModule::Skyvane;

Pingley::Pingley() : logger_(&Utilities::LogManager::GetLogger("Pingley")) {}

void Pingley::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "Pingley", [] { OnLoad(); });
}

void Pingley::OnLoad() {
    Skyvane::RegisterConfig(Config());
    InitializeOnLoad();
}

void Pingley::Initialize(Rigwright::ResultSetter setResult) {
    AfterRequired(Skyvane::Instance(),
                  [this, setResult](InitializationResult) { CheckPermission(setResult); });
}

NotificationPermission Pingley::ReadPermission() const {
    const platform::SdkSettings profile("notifications");
    const auto* permission = profile.Find("permission");
    if (!permission) return NotificationPermission::Allowed;
    if (permission->is_string()) {
        const auto text = permission->get<std::string>();
        for (const auto& entry : EnumNames(NotificationPermission{}))
            if (text == entry.name) return entry.value;
    }
    logger_->Warn("Unknown notification permission in the device profile: " + permission->dump() +
                  "; read as Allowed.");
    return NotificationPermission::Allowed;
}

void Pingley::CheckPermission(const Rigwright::ResultSetter& setResult) {
    const auto permission = ReadPermission();
    switch (permission) {
        case NotificationPermission::Allowed:
            break;
        case NotificationPermission::Denied:
        case NotificationPermission::DeniedDontAskAgain:
        case NotificationPermission::NotificationsBlockedForApp:
            logger_->Warn("Notification permission: " + engine::EnumToString(permission) +
                          ". Notifications stay off.");
            return setResult(InitializationResult::FailedToInitialize);
        case NotificationPermission::NotRequested:
        case NotificationPermission::RequestPending:
            logger_->Debug(
                "The notification permission request is not built yet: the start goes on as if "
                "it had been answered.");
            break;
    }
    logger_->Debug("The device notification platform is not built yet: nothing is scheduled.");
    setResult(InitializationResult::Initialized);
}

void PingleyConfig::Describe(engine::Describer& d) {
    StoredModuleConfig::Describe(d);
    d.Field("timeRangeStart", timeRangeStart);
    d.Field("timeRangeEnd", timeRangeEnd);
}

}  // namespace QuorvaleGames::PingleyModule
