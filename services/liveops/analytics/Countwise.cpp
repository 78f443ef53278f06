#include "services/liveops/analytics/Countwise.h"

#include <algorithm>
#include <memory>

#include "foundation/runtime/LogManager.h"
#include "foundation/text/Format.h"
#include "services/liveops/analytics/AdjustAnalyticsService.h"
#include "services/liveops/analytics/EngineAnalyticsService.h"
#include "services/liveops/analytics/FirebaseAnalyticsService.h"

namespace QuorvaleGames::CountwiseModule {

Countwise::Countwise() : logger_(&Utilities::LogManager::GetLogger("Countwise")) {}

void Countwise::RegisterService(IAnalyticsService& service) {
    auto& services = Instance().services_;
    if (std::find(services.begin(), services.end(), &service) != services.end()) return;
    services.push_back(&service);
}

void Countwise::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "Countwise", [] { OnLoad(); });
}

void Countwise::OnLoad() {
    FirebaseAnalyticsService::Instance().RegisterToModule();
    EngineAnalyticsService::Instance().RegisterToModule();
    AdjustAnalyticsService::Instance().RegisterToModule();
    InitializeDebugger();
    const auto config = Config();
    if (!config || !config->AutoInitialize) return;
    Instance().Logger().Info("Auto Initializing");
    Instance().Initialize();
}

void Countwise::Initialize(Rigwright::ResultSetter setResult) {
    if (services_.empty()) {
        logger_->Error("There is no service registered!");
        setResult(Rigwright::InitializationResult::FailedToInitialize);
        return;
    }
    logger_->Debug("Consent and remote settings are not awaited yet: back-ends start at once.");
    // Every back-end answers once; the module reports when the last has.
    auto pending = std::make_shared<std::size_t>(services_.size());
    const auto services = services_;
    for (auto* service : services) {
        service->WhenServiceReady([pending, setResult](Rigwright::InitializationResult) {
            if (--*pending == 0) setResult(Rigwright::InitializationResult::Initialized);
        });
        service->StartService();
    }
}

std::string CountwiseUtility::GetLevelEventName(std::uint64_t level, const std::string& eventType) {
    const auto config = Countwise::Config();
    const std::string tag = config ? config->DefaultLevelEventTag : std::string("level_");
    const std::string formatter = config ? config->DefaultLevelEventFormatter : std::string("{0}");
    std::string number;
    try {
        number = foundation::Format(formatter, level);
    } catch (const std::exception& e) {
        // A malformed format in the asset must not lose the event.
        Countwise::Instance().Logger().Error("Bad DefaultLevelEventFormatter: " +
                                             std::string(e.what()));
        number = std::to_string(level);
    }
    return tag + number + "_" + eventType;
}

void CountwiseConfig::Describe(engine::Describer& d) {
    ModuleConfig::Describe(d);
    d.Field("Enabled", enabled);
    d.Field("DefaultLevelEventTag", DefaultLevelEventTag);
    d.Field("DefaultLevelEventFormatter", DefaultLevelEventFormatter);
}

}  // namespace QuorvaleGames::CountwiseModule
