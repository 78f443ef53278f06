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
#include "services/liveops/analytics/AdjustAnalyticsServiceConfig.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/analytics/EngineAnalyticsService.h"
#include "services/liveops/analytics/FirebaseAnalyticsService.h"
#include "services/liveops/bridges/BridgeConfigs.h"
#include "services/liveops/bridges/ConsentGatedBridges.h"
#include "services/liveops/bridges/QVFirebaseBridge.h"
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

// Exercises the analytics module from launch to written events. A launch registers types and, on
// request, the hooks that fill the shared back-end list; without hooks the list starts empty and a
// test may register back-ends by hand. The start helper then initializes consent, remote settings
// and analytics in that order and steps frames until analytics answers. Other tests skip the start
// and check event names, token lookup and validation, which need only the configuration objects.
class CountwiseTest : public testing_support::EngineTest {
protected:
    /// Launches with the services' hooks (which register the built-in back-ends) or without.
    void LaunchServices(bool withHooks) {
        Launch([withHooks](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
            foundation::RegisterFoundationTypes(types);
            services::RegisterServicesTypes(types);
            foundation::RegisterFoundationHooks(hooks);
            if (withHooks) {
                // Registers the built-in back-ends; tests that pass false rely on this being
                // skipped, for instance to see a start with nothing registered.
                services::RegisterServicesEarlyHooks(hooks);
                // The bridges that remote settings and the back-ends wait for.
                hooks.Add(engine::LoadPhase::BeforeFirstScene, "TestAdmostConfig", [] {
                    // The configurations further down are added only after Launch returns. This
                    // one goes in from a load hook registered ahead of the bridges' own hooks.
                    auto admost = std::make_shared<QuorvaleGames::Rigwright::AdmostConfig>();
                    admost->AndroidAppId = "test-admost-app";
                    engine::Resources::Add("Config/AdmostConfig", admost);
                });
                QuorvaleGames::Rigwright::QVFirebaseBridge::AddLoadHooks(hooks);
                QuorvaleGames::Rigwright::QVAdmostBridge::AddLoadHooks(hooks);
            }
        });
        engine::Resources::Add("Config/CountwiseConfig", std::make_shared<CountwiseConfig>());
        engine::Resources::Add("Config/DataUsageConsentConfig",
                               testing_support::LocalLookupConsentConfig());
        engine::Resources::Add("Config/SkyvaneConfig", std::make_shared<SkyvaneConfig>());
        auto adjustSettings = std::make_shared<AdjustAnalyticsServiceConfig>();
        adjustSettings->androidAppToken = "test-app-token";
        engine::Resources::Add("Config/AdjustAnalyticsServiceConfig", adjustSettings);
    }

    /// Consent and remote settings answer first (the analytics start waits for both).
    std::optional<InitializationResult> Start() {
        // The callback shares ownership of the answer, so a report that arrives after this
        // function has given up and returned still writes to live memory.
        auto result = std::make_shared<std::optional<InitializationResult>>();
        DataUsageConsentManager::Instance().Initialize();
        Skyvane::Instance().Initialize();
        Countwise::Instance().Initialize();
        Countwise::Instance().WhenReady([result](InitializationResult r) { *result = r; });
        // Gives up after 600 frames. The result is then an empty optional, which is different from
        // FailedToInitialize.
        for (int i = 0; i < 600 && !result->has_value(); ++i) Step();
        return *result;
    }
};

TEST_F(CountwiseTest, ServiceFindsTheFirstRegisteredImplementationOrNone) {
    LaunchServices(false);
    EXPECT_EQ(Countwise::Service<IAnalyticsService>(), nullptr);
    EXPECT_EQ(Countwise::Service<IFirebaseAnalyticsService>(), nullptr);

    // The order counts: both back-ends implement IAnalyticsService, and the general lookup below
    // returns Adjust because it was registered first.
    AdjustAnalyticsService::Instance().RegisterToModule();
    EngineAnalyticsService::Instance().RegisterToModule();
    AdjustAnalyticsService::Instance().RegisterToModule();  // listed once only

    // Three registrations give two entries, since the repeated one is ignored.
    EXPECT_EQ(Countwise::Services().size(), 2u);
    EXPECT_EQ(Countwise::Service<IAnalyticsService>(),
              static_cast<IAnalyticsService*>(&AdjustAnalyticsService::Instance()));
    EXPECT_EQ(Countwise::Service<IEngineAnalyticsService>(), &EngineAnalyticsService::Instance());
    EXPECT_EQ(Countwise::Service<IFirebaseAnalyticsService>(), nullptr);
}

TEST_F(CountwiseTest, StartWithoutBackEndsFails) {
    LaunchServices(false);
    // An empty list is reported as a failure, not left unanswered; Start() would then return an
    // empty optional and this comparison would fail.
    EXPECT_EQ(Start(), InitializationResult::FailedToInitialize);
    EXPECT_TRUE(logs.Contains("Countwise: There is no service registered!"));
}

TEST_F(CountwiseTest, CallsBeforeTheStartAreHeldThenWrittenToTheOutbox) {
    LaunchServices(true);
    ASSERT_EQ(Countwise::Services().size(), 6u);  // with the two never-ready ones
    auto* adjust = Countwise::Service<IAdjustAnalyticsService>();
    ASSERT_NE(adjust, nullptr);

    // Sent before Start(), so the call is held: the log announces the delay and the outbox stays
    // empty. The call must still be written later without being sent again.
    adjust->SendCustom("tutorial_done", AnalyticsParameters{{"step", 3}, {"skipped", false}});
    EXPECT_TRUE(logs.Contains("SendCustom will be invoked after successful initialization"));
    EXPECT_TRUE(Outbox("adjust").empty());

    // The overall answer is ignored because it depends on every back-end. The next check asks the
    // Adjust back-end alone, which is enough to release its held call.
    Start();  // the cloud back-end still waits for its bridge
    EXPECT_TRUE(AdjustAnalyticsService::Instance().Ready());
    EXPECT_TRUE(logs.Contains("SendCustom invoked after successful initialization"));

    adjust->SendCustom("shop_open", std::nullopt);
    const auto lines = Outbox("adjust");
    // The size is asserted because the lines are indexed below. The held call must come first,
    // ahead of the one sent after the start.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "tutorial_done");
    // The attribution SDK takes callback parameters as text.
    EXPECT_EQ(lines[0]["params"]["step"], "3");
    // Booleans are written with a capital letter, so false becomes "False" and not the JSON
    // spelling.
    EXPECT_EQ(lines[0]["params"]["skipped"], "False");
    EXPECT_EQ(lines[1]["event"], "shop_open");
    EXPECT_TRUE(lines[1]["params"].empty());
}

TEST_F(CountwiseTest, EventNamesFollowTheConfigurationAndItsNumberFormats) {
    LaunchServices(false);
    struct Case {
        const char* tag;
        const char* formatter;
        std::int64_t level;
        const char* type;
        const char* expected;
    };
    // A name is the tag, the formatted level, an underscore and the type. With tag "lvl",
    // formatter "D3", level 7 and type "up" this gives "lvl" + "007" + "_up". An empty formatter
    // writes the plain number, sign included, so -3 gives "level-3_up".
    const std::vector<Case> cases = {
        {"level", "", 12, "start", "level12_start"},
        {"level", "", 0, "fail", "level0_fail"},
        {"lvl", "", 0, "fail", "lvl0_fail"},
        {"level", "", -3, "up", "level-3_up"},
        {"lvl", "D3", 7, "up", "lvl007_up"},
        {"lvl", "000", 42, "complete", "lvl042_complete"},
        {"level_", "{0}", 5, "start", "level_5_start"},  // a composite format as packaged
        {"lvl", "{0", 7, "fail", "lvl7_fail"},           // broken: the plain number
    };
    // This is the live configuration, not a copy: each case changes it in place and the next name
    // lookup uses the new values.
    auto config = Countwise::Config();
    ASSERT_NE(config, nullptr);
    for (const auto& c : cases) {
        config->DefaultLevelEventTag = c.tag;
        config->DefaultLevelEventFormatter = c.formatter;
        EXPECT_EQ(CountwiseUtility::GetLevelEventName(c.level, c.type), c.expected) << c.formatter;
    }
    EXPECT_TRUE(logs.Contains("Bad number format"));
    // Still uses the last case's settings, tag "lvl" and the broken formatter "{0", so the plain
    // number is expected. The value is the largest 64-bit unsigned number; passing it through a
    // signed type would print -1.
    EXPECT_EQ(CountwiseUtility::GetLevelEventName(std::uint64_t{18446744073709551615ULL}, "up"),
              "lvl18446744073709551615_up");

    EXPECT_EQ(CountwiseUtility::GetECPMEventName(150), "ecpmGreaterThan150");
    EXPECT_EQ(CountwiseUtility::GetCumulativeRevenueEventName(25),
              "cumulativeRevenueGreaterThan25");
    // The count event has its own formatter. "D4" pads to four digits, so 25 becomes "0025",
    // whereas the revenue event above had no padding.
    config->DefaultCumulativeRevenueCountEventFormatter = "D4";
    EXPECT_EQ(CountwiseUtility::GetCumulativeRevenueCountEventName(25),
              "cumulativeRevenueCountGreaterThan0025");
}

TEST_F(CountwiseTest, TokensAndConversionsComeFromTheEventsMap) {
    LaunchServices(false);
    auto config = Countwise::Config();
    // The arguments are the general token, the Adjust token, whether the event is a conversion,
    // the conversion value, whether iOS overrides the Adjust token, and the iOS token. "purchase"
    // carries the value 7 although it is not a conversion.
    config->events = {{"purchase", AnalyticsEvent("buy", "adj1", false, 7, true, "adjIos")},
                      {"tutorial_done", AnalyticsEvent("tut", "adj2", true, 3)}};

    // The interface asked for selects the token: Firebase gets the general one, Adjust its own.
    EXPECT_EQ(CountwiseUtility::GetToken<IFirebaseAnalyticsService>("purchase"), "buy");
    EXPECT_EQ(CountwiseUtility::GetToken<IAdjustAnalyticsService>("purchase"), "adj1");  // Android
    EXPECT_EQ(CountwiseUtility::GetToken<IAdjustAnalyticsService>("tutorial_done"), "adj2");
    // An unmapped name is passed through unchanged and logged once, so the event is not lost. An
    // empty name gives no token at all.
    EXPECT_EQ(CountwiseUtility::GetToken<IEngineAnalyticsService>("shop"), "shop");
    EXPECT_EQ(logs.Count("Event shop not found in Countwise.Config.events. Returning shop."), 1);
    EXPECT_EQ(CountwiseUtility::GetToken<IEngineAnalyticsService>(""), std::nullopt);

    // Starts at a value no entry holds, so that the write of 7 is visible even though the call
    // returns false.
    int value = -1;
    EXPECT_FALSE(CountwiseUtility::TryGetConversionValue("purchase", value));
    EXPECT_EQ(value, 7);  // set even for an entry that is no conversion
    EXPECT_TRUE(CountwiseUtility::TryGetConversionValue("tutorial_done", value));
    EXPECT_EQ(value, 3);
    // An empty name also resets the output: the 3 left by the previous call becomes 0.
    EXPECT_FALSE(CountwiseUtility::TryGetConversionValue("", value));
    EXPECT_EQ(value, 0);
}

TEST_F(CountwiseTest, IosTakesTheOverriddenAttributionToken) {
    // Must be set before the launch. The entry matches the Android test's "purchase" in its tokens
    // and override flag, yet there the token is "adj1" and here "adjIos".
    SetDeviceProfile(R"({"platform": "IPhonePlayer"})");
    LaunchServices(false);
    Countwise::Config()->events = {
        {"purchase", AnalyticsEvent("buy", "adj1", false, 0, true, "adjIos")}};
    EXPECT_EQ(CountwiseUtility::GetToken<IAdjustAnalyticsService>("purchase"), "adjIos");
}

TEST_F(CountwiseTest, ValidationWritesOneLinePerFindingAndTheSeverityOnlyRises) {
    LaunchServices(false);  // the attribution token depends on the platform
    // Both outputs start with recognizable values, to show whether a call leaves them alone or
    // replaces them.
    std::string message = "stale";
    auto severity = ValidationSeverity::Error;
    EXPECT_TRUE(CountwiseConfig::ValidateEvents(nullptr, message, severity));
    EXPECT_EQ(message, "stale");  // an absent map touches nothing

    const std::vector<AnalyticsEventEntry> events = {
        {"fine", AnalyticsEvent("fine", "adj", false, 0)},
        {"padded", AnalyticsEvent(" tok", "adj", false, 0)},
        {"no_adjust", AnalyticsEvent("tok", "", false, 0)},
    };
    // A finding makes the call return false, and the message is rewritten, not appended to:
    // "stale" is gone.
    EXPECT_FALSE(CountwiseConfig::ValidateEvents(&events, message, severity));
    // The error on "padded" is found before the warning on "no_adjust", and that later warning
    // does not lower the severity.
    EXPECT_EQ(severity, ValidationSeverity::Error);
    EXPECT_EQ(message,
              "\n[ERROR] The token of item \"padded\" ends or starts with a space character."
              "\n[WARNING] The adjust token of item \"no_adjust\" is empty.");

    // Warnings alone leave the severity at warning.
    const std::vector<AnalyticsEventEntry> warnings = {
        {"ios", AnalyticsEvent("tok", "adj", false, 0, true, "")}};
    EXPECT_FALSE(CountwiseConfig::ValidateEvents(&warnings, message, severity));
    // Severity was Error on entry and is Warning now, so each call starts afresh; it only rises
    // within a single call.
    EXPECT_EQ(severity, ValidationSeverity::Warning);
    EXPECT_EQ(message,
              "\n[WARNING] Override token for IOS is selected yet Adjust IOS Token of item "
              "\"ios\" is empty.");
}

}  // namespace
}  // namespace countwise_test
