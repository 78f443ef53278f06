#include "services/liveops/remoteconfig/FirebaseRemoteConfigService.h"

#include "foundation/runtime/LogManager.h"

namespace QuorvaleGames::SkyvaneModule {

FirebaseRemoteConfigService::FirebaseRemoteConfigService()
    : logger_(&Utilities::LogManager::GetLogger("Skyvane-Firebase")) {}

void FirebaseRemoteConfigService::RegisterToModule() {
    Skyvane::RegisterService(Name, Instance());
}

void FirebaseRemoteConfigService::Initialize(Rigwright::ResultSetter setResult) {
    logger_->Debug(
        "The cloud remote configuration is not fetched yet: this provider holds no remote "
        "values.");
    setResult(Result::Initialized);
}

std::optional<engine::Value> FirebaseRemoteConfigService::GetValue(RemoteValueType,
                                                                   const std::string&) const {
    return std::nullopt;
}

}  // namespace QuorvaleGames::SkyvaneModule
