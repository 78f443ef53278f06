#include "services/ads/core/Adhaven.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Delegate.h"
#include "engine/core/TypeName.h"
#include "foundation/runtime/AdIdUtility.h"
#include "foundation/runtime/GlobalEventsManager.h"
#include "foundation/runtime/LogManager.h"
#include "services/ads/core/ApplovinMediationService.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace QuorvaleGames::AdhavenModule {

using Rigwright::InitializationResult;
using SkyvaneModule::Skyvane;

namespace {
std::string TypeNameOf(const IMediationService& service) {
    return engine::DynamicTypeName(typeid(service));
}
}  // namespace

Adhaven::Adhaven() : logger_(&Utilities::LogManager::GetLogger("Adhaven")) {}

void Adhaven::RegisterService(IMediationService& service) {
    auto& self = Instance();
    if (!self.service_) self.service_ = &service;
    self.logger_->Debug("Registering Service: " + TypeNameOf(*self.service_));
}

bool Adhaven::FirstSession() {
    return Store().Get<bool>(FirstSessionKey, true);
}

HoardlyModule::Hoardly& Adhaven::Store() {
    auto& self = Instance();
    if (!self.store_) self.store_ = HoardlyModule::Hoardly::Preferences(StoreId, {}, false);
    return *self.store_;
}

void Adhaven::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "ApplovinMediationService",
              [] { ApplovinMediationService::Inject(); });
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "Adhaven", [] { Inject(); });
}

void Adhaven::Inject() {
    Skyvane::RegisterConfig(Config());
    InitializeOnLoad();
}

void Adhaven::Initialize(Rigwright::ResultSetter setResult) {
    if (!service_) {
        setResult(InitializationResult::FailedToInitialize);
        logger_->Error(
            "There isn't any adhaven service registered. Please import a adhaven service");
        return;
    }
    AfterRequired(Skyvane::Instance(), [this, setResult](InitializationResult) {
        logger_->Debug("The inventory is not awaited yet: the no-ads state is not built.");
        CheckTesterDevice();
        StartService(setResult);
    });
}

void Adhaven::StartService(const Rigwright::ResultSetter& setResult) {
    logger_->Debug("Initializing Service: " + TypeNameOf(*service_));
    service_->Initialize();
    service_->WhenReady(
        [this, setResult](InitializationResult result) { OnServiceReady(result, setResult); });
}

void Adhaven::OnServiceReady(InitializationResult result,
                             const Rigwright::ResultSetter& setResult) {
    if (result == InitializationResult::FailedToInitialize) {
        logger_->Error(TypeNameOf(*service_) + " Service initialization failed.");
        setResult(InitializationResult::FailedToInitialize);
        return;
    }
    if (!saveSubscribed_) {
        saveSubscribed_ = true;
        Rigwright::GlobalEventsManager::Save().Subscribe(
            engine::Delegate<void()>(this, &Adhaven::SaveStore));
    }
    setResult(InitializationResult::Initialized);
    logger_->Debug(
        "The ad kinds are not built yet: no ad is loaded, and nothing reloads when the network "
        "returns.");
}

void Adhaven::CheckTesterDevice() {
    // The id comes from the attribution SDK's thread; AdIdUtility hands it to
    // the main thread before this callback runs, so the flag and the log are
    // only ever touched there.
    Rigwright::AdIdUtility::FetchAndDo(
        [](const std::string& id) { Instance().OnAdvertisingId(id); });
}

void Adhaven::OnAdvertisingId(const std::string& id) {
    if (id.empty()) return logger_->Debug("Ad ID is invalid.");
    const auto config = Config();
    const auto* ids = config ? &config->TestDeviceIds : nullptr;
    if (ids && std::find(ids->begin(), ids->end(), id) != ids->end()) {
        isTesterDevice_ = true;
        return logger_->Debug("Ad ID is in the testers list.");
    }
    logger_->Debug("Ad ID isn't in the testers list.");
}

void Adhaven::SaveStore() {
    auto& store = Store();
    store.Set<bool>(FirstSessionKey, false);
    store.Save();
}

void AdhavenConfig::Describe(engine::Describer& d) {
    StoredModuleConfig::Describe(d);
    d.Field("TestDeviceIds", TestDeviceIds);
}

}  // namespace QuorvaleGames::AdhavenModule
