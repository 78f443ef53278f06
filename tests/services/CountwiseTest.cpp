// The analytics module: back-end lookup by interface, the start over all
// registered back-ends, calls held until a back-end has started, and the
// stand-in outbox files.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "foundation/Foundation.h"
#include "services/Services.h"
#include "services/liveops/analytics/AdjustAnalyticsService.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/analytics/EngineAnalyticsService.h"
#include "services/liveops/analytics/FirebaseAnalyticsService.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "support/ConsentSupport.h"
#include "support/EngineTest.h"
#include "support/Outbox.h"

namespace countwise_test {
namespace {

using namespace QuorvaleGames::CountwiseModule;
using QuorvaleGames::DataUsageConsent::DataUsageConsentConfig;
using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::Rigwright::InitializationResult;
using QuorvaleGames::SkyvaneModule::Skyvane;
using QuorvaleGames::SkyvaneModule::SkyvaneConfig;
using testing_support::Outbox;

class CountwiseTest : public testing_support::EngineTest {
protected:
    /// Launches with the services' hooks (which register the built-in back-ends) or without.
    void LaunchServices(bool withHooks) {
        Launch([withHooks](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
            foundation::RegisterFoundationTypes(types);
            services::RegisterServicesTypes(types);
            foundation::RegisterFoundationHooks(hooks);
            if (withHooks) services::RegisterServicesEarlyHooks(hooks);
        });
        engine::Resources::Add("Config/CountwiseConfig", std::make_shared<CountwiseConfig>());
        engine::Resources::Add("Config/DataUsageConsentConfig",
                               testing_support::LocalLookupConsentConfig());
        engine::Resources::Add("Config/SkyvaneConfig", std::make_shared<SkyvaneConfig>());
    }

    /// Consent and remote settings answer first (the analytics start waits for both).
    std::optional<InitializationResult> Start() {
        auto result = std::make_shared<std::optional<InitializationResult>>();
        DataUsageConsentManager::Instance().Initialize();
        Skyvane::Instance().Initialize();
        Countwise::Instance().Initialize();
        Countwise::Instance().WhenReady([result](InitializationResult r) { *result = r; });
        for (int i = 0; i < 600 && !result->has_value(); ++i) Step();
        return *result;
    }
};

TEST_F(CountwiseTest, ServiceFindsTheFirstRegisteredImplementationOrNone) {
    LaunchServices(false);
    EXPECT_EQ(Countwise::Service<IAnalyticsService>(), nullptr);
    EXPECT_EQ(Countwise::Service<IFirebaseAnalyticsService>(), nullptr);

    AdjustAnalyticsService::Instance().RegisterToModule();
    EngineAnalyticsService::Instance().RegisterToModule();
    AdjustAnalyticsService::Instance().RegisterToModule();  // listed once only

    EXPECT_EQ(Countwise::Services().size(), 2u);
    EXPECT_EQ(Countwise::Service<IAnalyticsService>(),
              static_cast<IAnalyticsService*>(&AdjustAnalyticsService::Instance()));
    EXPECT_EQ(Countwise::Service<IEngineAnalyticsService>(), &EngineAnalyticsService::Instance());
    EXPECT_EQ(Countwise::Service<IFirebaseAnalyticsService>(), nullptr);
}

TEST_F(CountwiseTest, StartWithoutBackEndsFails) {
    LaunchServices(false);
    EXPECT_EQ(Start(), InitializationResult::FailedToInitialize);
    EXPECT_TRUE(logs.Contains("Countwise: There is no service registered!"));
}

TEST_F(CountwiseTest, CallsBeforeTheStartAreHeldThenWrittenToTheOutbox) {
    LaunchServices(true);
    ASSERT_EQ(Countwise::Services().size(), 3u);
    auto* adjust = Countwise::Service<IAdjustAnalyticsService>();
    ASSERT_NE(adjust, nullptr);

    adjust->SendCustom("tutorial_done", AnalyticsParameters{{"step", 3}, {"skipped", false}});
    EXPECT_TRUE(logs.Contains("SendCustom will be invoked after successful initialization"));
    EXPECT_TRUE(Outbox("adjust").empty());

    EXPECT_EQ(Start(), InitializationResult::Initialized);
    EXPECT_TRUE(AdjustAnalyticsService::Instance().Ready());
    EXPECT_TRUE(logs.Contains("SendCustom invoked after successful initialization"));
    // Honest stand-ins say what they do not do yet.
    EXPECT_TRUE(logs.Contains("events go to the local outbox only"));

    adjust->SendCustom("shop_open", std::nullopt);
    const auto lines = Outbox("adjust");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "tutorial_done");
    EXPECT_EQ(lines[0]["params"]["step"], 3);
    EXPECT_EQ(lines[0]["params"]["skipped"], false);
    EXPECT_EQ(lines[1]["event"], "shop_open");
    EXPECT_TRUE(lines[1]["params"].empty());
}

TEST_F(CountwiseTest, LevelEventNameFollowsTheConfiguration) {
    LaunchServices(false);
    EXPECT_EQ(CountwiseUtility::GetLevelEventName(7, "start"), "level_7_start");
    auto config = Countwise::Config();
    ASSERT_NE(config, nullptr);
    config->DefaultLevelEventTag = "lvl";
    config->DefaultLevelEventFormatter = "{0:D3}";
    EXPECT_EQ(CountwiseUtility::GetLevelEventName(7, "up"), "lvl007_up");
    // A broken format in the asset keeps the event, with the plain number.
    config->DefaultLevelEventFormatter = "{0";
    EXPECT_EQ(CountwiseUtility::GetLevelEventName(7, "fail"), "lvl7_fail");
    EXPECT_TRUE(logs.Contains("Bad DefaultLevelEventFormatter"));
}

}  // namespace
}  // namespace countwise_test
