#include "services/liveops/remoteconfig/Skyvane.h"

#include <algorithm>
#include <memory>

#include "engine/core/Enum.h"
#include "foundation/runtime/LogManager.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/FirebaseRemoteConfigService.h"

namespace QuorvaleGames::SkyvaneModule {

using DataUsageConsent::DataUsageConsentManager;
using Rigwright::InitializationResult;

Skyvane::Skyvane() : logger_(&Utilities::LogManager::GetLogger("Skyvane")) {}

void Skyvane::RegisterConfig(std::shared_ptr<engine::Asset> config) {
    auto& self = Instance();
    if (!config) return self.logger_->Error("You can't register a null object!");
    auto& list = self.configList_;
    if (std::find(list.begin(), list.end(), config) != list.end()) return;
    list.push_back(std::move(config));
}

void Skyvane::RegisterService(const std::string& name, IRemoteSettingsService& service) {
    auto& self = Instance();
    auto& services = self.services_;
    const bool known = std::any_of(services.begin(), services.end(),
                                   [&](const NamedService& s) { return s.first == name; });
    if (known) return self.logger_->Warn(name + " is already added to Skyvane");
    services.emplace_back(name, &service);
    self.logger_->Debug(name + " is registered to Skyvane");
}

void Skyvane::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "FirebaseRemoteConfigService",
              [] { FirebaseRemoteConfigService::Instance().RegisterToModule(); });
    hooks.Add(engine::LoadPhase::AfterFirstScene, "Skyvane", [] { OnLoad(); });
}

void Skyvane::OnLoad() {
    InitializeOnLoad();
}

void Skyvane::Initialize(Rigwright::ResultSetter setResult) {
    if (services_.empty()) {
        logger_->Error("There is no service registered!");
        setResult(InitializationResult::FailedToInitialize);
        return;
    }
    AfterRequired(DataUsageConsentManager::Instance(),
                  [this, setResult](InitializationResult) { StartServices(setResult); });
}

void Skyvane::StartServices(Rigwright::ResultSetter setResult) {
    logger_->Debug(
        "Remote-marked fields are not bound yet: the registered configurations keep their own "
        "values.");
    // Every provider answers once; the module reports when the last has,
    // whatever the answers were.
    const auto services = services_;
    auto answered = std::make_shared<int>(0);
    const int total = static_cast<int>(services.size());
    for (const auto& [name, service] : services) {
        service->Initialize();
        service->WhenReady(
            [this, answered, total, name = name, setResult](InitializationResult result) {
                ++*answered;
                logger_->InfoFormat("{0}Initialized service {1}/{2}: {3}; Status: {4}",
                                    LateInitialized() ? "Late" : "", *answered, total, name,
                                    engine::EnumToString(result));
                if (*answered == total) setResult(InitializationResult::Initialized);
            });
    }
}

void SkyvaneConfig::Describe(engine::Describer& d) {
    StoredModuleConfig::Describe(d);
    d.Field("settingProviderMap", settingProviderMap);
}

}  // namespace QuorvaleGames::SkyvaneModule
