#pragma once
// Fixture of the services' module tests: every module's configuration is in
// place before any load hook runs (the tests change them before launching),
// the services' early hooks are optional, and a start's answer is kept for
// checking after frames have run.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "foundation/Foundation.h"
#include "foundation/framework/InitializationResult.h"
#include "platform/Platform.h"
#include "services/Services.h"
#include "services/ads/core/AdhavenConfig.h"
#include "services/ads/network/ApplovinMediationServiceConfig.h"
#include "services/liveops/analytics/AdjustAnalyticsServiceConfig.h"
#include "services/liveops/analytics/CountwiseConfig.h"
#include "services/liveops/bridges/BridgeConfigs.h"
#include "services/liveops/bridges/ConsentGatedBridges.h"
#include "services/liveops/bridges/QVFirebaseBridge.h"
#include "services/liveops/consent/DataUsageConsentConfig.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/haptics/VibratorConfig.h"
#include "services/liveops/notifications/PingleyConfig.h"
#include "services/liveops/privacy/PrivacyPolicyConfig.h"
#include "services/liveops/remoteconfig/SkyvaneConfig.h"
#include "services/liveops/update/GatewardenConfig.h"
#include "support/ConsentSupport.h"
#include "support/EngineTest.h"

namespace services_test {

using QuorvaleGames::Rigwright::InitializationResult;
/// A start's answer; empty while it has not reported.
using Answer = std::shared_ptr<std::optional<InitializationResult>>;

class ServicesTest : public testing_support::EngineTest {
protected:
    /// Launches (or launches again) with the configurations below and,
    /// when `withHooks`, the services' early hooks (which register the
    /// built-in providers, back-ends and mediation service).
    void LaunchServices(bool withHooks = true, std::filesystem::path assets = {}) {
        Launch(
            [this, withHooks](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
                platform::RegisterPlatformTypes(types);
                foundation::RegisterFoundationTypes(types);
                services::RegisterServicesTypes(types);
                hooks.Add(engine::LoadPhase::BeforeFirstScene, "TestConfigs",
                          [this] { AddConfigs(); });
                foundation::RegisterFoundationHooks(hooks);
                if (withHooks) {
                    services::RegisterServicesEarlyHooks(hooks);
                    // Remote settings and analytics wait for the cloud and the
                    // second ad platform's bridges, which start right after the
                    // first scene, as in the app.
                    QuorvaleGames::Rigwright::QVFirebaseBridge::AddLoadHooks(hooks);
                    QuorvaleGames::Rigwright::QVAdmostBridge::AddLoadHooks(hooks);
                }
            },
            std::move(assets));
    }

    /// Initialize() then WhenReady() on a module, as the start-up chain does.
    template <class TModule>
    static Answer Start() {
        auto answer = std::make_shared<std::optional<InitializationResult>>();
        TModule::Instance().Initialize();
        TModule::Instance().WhenReady([answer](InitializationResult r) { *answer = r; });
        return answer;
    }

    /// Starts consent (as a player outside the consent region whom the
    /// platform asks and who accepts) and steps until it has answered.
    Answer StartConsentAndWait() {
        auto answer = Start<QuorvaleGames::DataUsageConsent::DataUsageConsentManager>();
        for (int i = 0; i < 600 && !answer->has_value(); ++i) Step();
        return answer;
    }

    /// Entries of one logger whose text contains `fragment`.
    [[nodiscard]] int CountOf(std::string_view tag, std::string_view fragment) const {
        int count = 0;
        for (const auto& e : logs.Entries())
            if (e.tag == tag && e.text.find(fragment) != std::string::npos) ++count;
        return count;
    }
    [[nodiscard]] bool Has(std::string_view tag, std::string_view fragment) const {
        return CountOf(tag, fragment) > 0;
    }

    std::shared_ptr<QuorvaleGames::SkyvaneModule::SkyvaneConfig> skyvaneConfig =
        std::make_shared<QuorvaleGames::SkyvaneModule::SkyvaneConfig>();
    std::shared_ptr<QuorvaleGames::DataUsageConsent::DataUsageConsentConfig> consentConfig =
        testing_support::LocalLookupConsentConfig();
    std::shared_ptr<QuorvaleGames::PrivacyPolicyPopup::PrivacyPolicyConfig> privacyConfig =
        std::make_shared<QuorvaleGames::PrivacyPolicyPopup::PrivacyPolicyConfig>();
    std::shared_ptr<QuorvaleGames::GatewardenModule::GatewardenConfig> gatewardenConfig =
        std::make_shared<QuorvaleGames::GatewardenModule::GatewardenConfig>();
    std::shared_ptr<QuorvaleGames::PingleyModule::PingleyConfig> pingleyConfig =
        std::make_shared<QuorvaleGames::PingleyModule::PingleyConfig>();
    std::shared_ptr<QuorvaleGames::VibrationModule::VibratorConfig> vibratorConfig =
        std::make_shared<QuorvaleGames::VibrationModule::VibratorConfig>();
    std::shared_ptr<QuorvaleGames::AdhavenModule::AdhavenConfig> adhavenConfig =
        std::make_shared<QuorvaleGames::AdhavenModule::AdhavenConfig>();
    std::shared_ptr<QuorvaleGames::CountwiseModule::CountwiseConfig> countwiseConfig =
        std::make_shared<QuorvaleGames::CountwiseModule::CountwiseConfig>();
    /// The ads adapter's asset; none is packaged when a test sets it to null.
    std::shared_ptr<QuorvaleGames::AdhavenModule::ApplovinMediationServiceConfig> adapterConfig =
        std::make_shared<QuorvaleGames::AdhavenModule::ApplovinMediationServiceConfig>();

    std::shared_ptr<QuorvaleGames::CountwiseModule::AdjustAnalyticsServiceConfig> adjustConfig =
        [] {
            auto config =
                std::make_shared<QuorvaleGames::CountwiseModule::AdjustAnalyticsServiceConfig>();
            config->androidAppToken = "test-app-token";
            return config;
        }();

    std::shared_ptr<QuorvaleGames::Rigwright::AdmostConfig> admostConfig = [] {
        auto config = std::make_shared<QuorvaleGames::Rigwright::AdmostConfig>();
        config->AndroidAppId = "test-admost-app";
        return config;
    }();

private:
    void AddConfigs() const {
        engine::Resources::Add("Config/AdjustAnalyticsServiceConfig", adjustConfig);
        engine::Resources::Add("Config/SkyvaneConfig", skyvaneConfig);
        engine::Resources::Add("Config/DataUsageConsentConfig", consentConfig);
        engine::Resources::Add("Config/PrivacyPolicyConfig", privacyConfig);
        engine::Resources::Add("Config/GatewardenConfig", gatewardenConfig);
        engine::Resources::Add("Config/PingleyConfig", pingleyConfig);
        engine::Resources::Add("Config/VibratorConfig", vibratorConfig);
        engine::Resources::Add("Config/AdhavenConfig", adhavenConfig);
        engine::Resources::Add("Config/CountwiseConfig", countwiseConfig);
        engine::Resources::Add("Config/AdmostConfig", admostConfig);
        if (adapterConfig)
            engine::Resources::Add("Config/ApplovinMediationServiceConfig", adapterConfig);
    }
};

}  // namespace services_test
