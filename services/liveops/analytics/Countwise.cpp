#include "services/liveops/analytics/Countwise.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <typeinfo>

#include "engine/core/Enum.h"
#include "engine/core/TypeName.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/text/Format.h"
#include "services/liveops/analytics/AdjustAnalyticsService.h"
#include "services/liveops/analytics/EngineAnalyticsService.h"
#include "services/liveops/analytics/FirebaseAnalyticsService.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/Skyvane.h"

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
    InitializeOnLoad();
}

namespace {

/// Starts every registered back-end and reports once all have answered.
void StartServices(const Utilities::ILog& logger, const Rigwright::ResultSetter& setResult) {
    // A copy: the registry may grow while the back-ends answer.
    const auto services = Countwise::Services();
    if (services.empty()) {
        logger.Error("There is no service registered!");
        setResult(Rigwright::InitializationResult::FailedToInitialize);
        return;
    }
    // Every back-end answers once; the module reports when the last has.
    auto answered = std::make_shared<std::size_t>(0);
    const auto total = services.size();
    for (auto* service : services) {
        service->WhenServiceReady(
            [&logger, service, answered, total, setResult](Rigwright::InitializationResult result) {
                ++*answered;
                logger.InfoFormat(
                    "Service {0} / {1}: \"{2}\" initialization result: {3}",
                    static_cast<std::int64_t>(*answered), static_cast<std::int64_t>(total),
                    engine::DynamicTypeName(typeid(*service)), engine::EnumToString(result));
                if (*answered >= total) setResult(Rigwright::InitializationResult::Initialized);
            });
        service->StartService();
    }
}

}  // namespace

void Countwise::Initialize(Rigwright::ResultSetter setResult) {
    // Consent comes first, then remote settings; either answer goes on.
    AfterRequired(DataUsageConsent::DataUsageConsentManager::Instance(),
                  [this, setResult](Rigwright::InitializationResult) {
                      AfterRequired(SkyvaneModule::Skyvane::Instance(),
                                    [this, setResult](Rigwright::InitializationResult) {
                                        StartServices(*logger_, setResult);
                                    });
                  });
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

namespace {
/// `tag` followed by `number` in the item format `formatter` ("" for plain digits).
std::string NamedNumber(const std::string& tag, const std::string& formatter, int number,
                        const char* formatterName) {
    try {
        return tag + foundation::FormatValue(engine::Value(number), formatter,
                                             engine::Culture::Invariant());
    } catch (const std::exception& e) {
        // A malformed format in the asset must not lose the event.
        Countwise::Instance().Logger().Error(std::string("Bad ") + formatterName + ": " + e.what());
        return tag + std::to_string(number);
    }
}
}  // namespace

std::string CountwiseUtility::GetECPMEventName(int ecpm) {
    const auto config = Countwise::Config();
    if (!config) return "ecpmGreaterThan" + std::to_string(ecpm);
    return NamedNumber(config->DefaultECPMEventTag, config->DefaultECPMEventFormatter, ecpm,
                       "DefaultECPMEventFormatter");
}

std::string CountwiseUtility::GetCumulativeRevenueEventName(int revenueInCents) {
    const auto config = Countwise::Config();
    if (!config) return "cumulativeRevenueGreaterThan" + std::to_string(revenueInCents);
    return NamedNumber(config->DefaultCumulativeRevenueEventTag,
                       config->DefaultCumulativeRevenueEventFormatter, revenueInCents,
                       "DefaultCumulativeRevenueEventFormatter");
}

std::string CountwiseUtility::GetCumulativeRevenueCountEventName(int revenueInCents) {
    const auto config = Countwise::Config();
    if (!config) return "cumulativeRevenueCountGreaterThan" + std::to_string(revenueInCents);
    return NamedNumber(config->DefaultCumulativeRevenueCountEventTag,
                       config->DefaultCumulativeRevenueCountEventFormatter, revenueInCents,
                       "DefaultCumulativeRevenueCountEventFormatter");
}

void CountwiseConfig::Describe(engine::Describer& d) {
    StoredModuleConfig::Describe(d);
    d.Field("DefaultLevelEventTag", DefaultLevelEventTag);
    d.Field("DefaultLevelEventFormatter", DefaultLevelEventFormatter);
    d.Field("DefaultECPMEventTag", DefaultECPMEventTag);
    d.Field("DefaultECPMEventFormatter", DefaultECPMEventFormatter);
    d.Field("DefaultCumulativeRevenueEventTag", DefaultCumulativeRevenueEventTag);
    d.Field("DefaultCumulativeRevenueEventFormatter", DefaultCumulativeRevenueEventFormatter);
    d.Field("DefaultCumulativeRevenueCountEventTag", DefaultCumulativeRevenueCountEventTag);
    d.Field("DefaultCumulativeRevenueCountEventFormatter",
            DefaultCumulativeRevenueCountEventFormatter);
}

}  // namespace QuorvaleGames::CountwiseModule
