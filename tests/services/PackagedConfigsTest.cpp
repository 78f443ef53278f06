// The packaged module configurations: each one reads cleanly, is enabled,
// and leaves the start to the start-up chain.
#include <gtest/gtest.h>

#include "foundation/Foundation.h"
#include "services/Services.h"
#include "services/ads/core/Adhaven.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/haptics/Vibrator.h"
#include "services/liveops/notifications/Pingley.h"
#include "services/liveops/privacy/PrivacyPolicy.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "services/liveops/update/Gatewarden.h"
#include "support/EngineTest.h"

namespace services_test {
namespace {

// Launches on the project's real assets with only the types registered, then puts each listed
// module's configuration through one shared check: present, enabled and not starting by itself. A
// sample field value and the log are checked last, so a problem while reading the assets also
// fails the test.
class PackagedConfigsTest : public testing_support::EngineTest {};

template <class TModule>
void ExpectStartedByTheChain(const char* name) {
    const auto config = TModule::Config();
    // A fatal assertion returns from this helper only, so a missing configuration is reported, its
    // pointer is not used, and the modules after it are still checked.
    ASSERT_NE(config, nullptr) << name;
    EXPECT_TRUE(config->Enabled()) << name;
    EXPECT_FALSE(config->AutoInitialize) << name;
}

TEST_F(PackagedConfigsTest, EveryModuleConfigurationIsPackagedEnabledAndLeftToTheChain) {
    Launch(
        [](engine::TypeRegistry& types, engine::LoadHooks&) {
            // No load hooks are added here, so the services' early hooks play no part in the
            // result.
            foundation::RegisterFoundationTypes(types);
            services::RegisterServicesTypes(types);
        },
        std::filesystem::path(SCOPELINE_SOURCE_DIR) / "assets", false);
    ExpectStartedByTheChain<QuorvaleGames::SkyvaneModule::Skyvane>("Skyvane");
    ExpectStartedByTheChain<QuorvaleGames::DataUsageConsent::DataUsageConsentManager>("Consent");
    ExpectStartedByTheChain<QuorvaleGames::PrivacyPolicyPopup::PrivacyPolicy>("PrivacyPolicy");
    ExpectStartedByTheChain<QuorvaleGames::GatewardenModule::Gatewarden>("Gatewarden");
    ExpectStartedByTheChain<QuorvaleGames::PingleyModule::Pingley>("Pingley");
    ExpectStartedByTheChain<QuorvaleGames::VibrationModule::Vibrator>("Vibrator");
    ExpectStartedByTheChain<QuorvaleGames::AdhavenModule::Adhaven>("Adhaven");
    EXPECT_FLOAT_EQ(QuorvaleGames::PrivacyPolicyPopup::PrivacyPolicy::Config()->requestTimeout,
                    2.5F);
    // Read cleanly: no field was refused.
    for (const auto& e : logs.Entries()) EXPECT_TRUE(e.type == engine::LogType::Log) << e.Printed();
}

}  // namespace
}  // namespace services_test
