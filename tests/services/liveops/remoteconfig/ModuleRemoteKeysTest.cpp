// The analytics and notifications modules' own load hooks register their
// configurations with remote settings, and every remote key of each binds:
// a provider's value reaches the field, and the event names built from the
// analytics tags follow it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/ServicesTest.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/notifications/Pingley.h"
#include "services/liveops/remoteconfig/RemoteSetting.h"
#include "services/liveops/remoteconfig/ScriptedProvider.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace services_test {
namespace {

using QuorvaleGames::CountwiseModule::Countwise;
using QuorvaleGames::CountwiseModule::CountwiseUtility;
using QuorvaleGames::PingleyModule::Pingley;
using QuorvaleGames::SkyvaneModule::Skyvane;
using QuorvaleGames::SkyvaneModule::SkyvaneUtility;

// One name used in three places that must agree: the key-to-provider map, the provider's
// registration and the log line that names the source.
constexpr const char* Provider = "Scripted";

/// A remote key, whether the module's value is the provider's fallback, and
/// the value the provider sends for it.
struct KeyCase {
    std::string key;
    bool useAsDefault;
    engine::Value remote;
};

// The order matters, because the list is compared element by element with the fields as the
// configuration declares them. The formatter values differ in length so that each event name below
// shows which one was used.
const std::vector<KeyCase>& CountwiseKeys() {
    static const std::vector<KeyCase> keys = {
        {"analyticsEnabled", false, engine::Value(false)},
        {"analyticsUseDefaultTimeoutForServices", false, engine::Value(false)},
        {"analyticsCustomTimeoutForServices", false, engine::Value(25)},
        {"analyticsDefaultECPMEventTag", false, engine::Value("ecpmOver")},
        {"analyticsDefaultECPMEventFormatter", false, engine::Value("0000")},
        {"analyticsDefaultCumulativeRevenueEventTag", false, engine::Value("revenueOver")},
        {"analyticsDefaultCumulativeRevenueEventFormatter", false, engine::Value("000")},
        {"analyticsDefaultCumulativeRevenueCountEventTag", false, engine::Value("revenueCount")},
        {"analyticsDefaultCumulativeRevenueCountEventFormatter", false, engine::Value("00")},
        {"analyticsDefaultLevelEventTag", false, engine::Value("lvl")},
        {"analyticsDefaultLevelEventFormatter", false, engine::Value("000")},
    };
    return keys;
}

// Unlike the analytics keys, these are all marked to use the module's own value as the fallback.
const std::vector<KeyCase>& PingleyKeys() {
    static const std::vector<KeyCase> keys = {
        {"notificationsEnabled", true, engine::Value(false)},
        {"notificationTimeRangeStart", true, engine::Value(8.5F)},
        {"notificationTimeRangeEnd", true, engine::Value(21.0F)},
    };
    return keys;
}

// Two key tables drive everything here. SetUp maps each key to the scripted provider and gives it
// a value, the load hooks register the module configurations, and starting Skyvane then writes the
// provider's values into the fields. One test stops after registration and compares the declared
// keys; the other goes on to the bound values and the event names made from them.
class ModuleRemoteKeysTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        for (const auto* keys : {&CountwiseKeys(), &PingleyKeys()})
            for (const auto& c : *keys) {
                // Both halves are needed: the map tells remote settings which provider to ask, and
                // the provider's table holds what it answers.
                skyvaneConfig->settingProviderMap.Set(c.key, Provider);
                provider.values[c.key] = c.remote;
            }
    }
    /// Launches, runs the two modules' load hooks, and starts remote settings.
    void LaunchAndBind() {
        LaunchServices(false);
        // The provider and both configurations are registered before Skyvane starts, so that the
        // start finds them when it binds.
        Skyvane::RegisterService(Provider, provider);
        Countwise::OnLoad();
        Pingley::OnLoad();
        StartConsentAndWait();
        const auto answer = Start<Skyvane>();
        // Stops as soon as the answer is in and gives up after 600 steps, so a start that never
        // finishes fails the assertion instead of hanging the run.
        for (int i = 0; i < 600 && !answer->has_value(); ++i) Step();
        ASSERT_TRUE(answer->has_value());
    }

    /// The asset's remote keys and use-as-default marks, in declaration order.
    static std::vector<std::pair<std::string, bool>> MarksOf(
        const std::shared_ptr<engine::Asset>& asset) {
        std::vector<std::pair<std::string, bool>> marks;
        // Reads the marks from the asset's own field descriptions, so the result shows what the
        // configuration really declares.
        for (const auto& field : SkyvaneUtility::RemoteFields(asset))
            marks.emplace_back(field.key(), field.attributes.useAsDefault);
        return marks;
    }
    // Gives the table the same form as MarksOf, so that one comparison catches a missing key, an
    // extra key, a wrong mark or a changed order.
    static std::vector<std::pair<std::string, bool>> Expected(const std::vector<KeyCase>& keys) {
        std::vector<std::pair<std::string, bool>> marks;
        for (const auto& c : keys) marks.emplace_back(c.key, c.useAsDefault);
        return marks;
    }

    ScriptedProvider provider;
};

// Remote settings are never started here; the load hooks alone must have registered the
// configurations.
TEST_F(ModuleRemoteKeysTest, LoadHooksRegisterBothConfigurationsWithEveryKeyTheyName) {
    LaunchServices(false);
    Countwise::OnLoad();
    Pingley::OnLoad();
    const auto& list = Skyvane::ConfigList();
    // The indexes below depend on the hooks' order: Countwise is loaded before Pingley. The size
    // is asserted first because those lines index the list.
    ASSERT_EQ(list.size(), 3u);  // with the attribution back-end's own, which registers first
    EXPECT_EQ(list[1], countwiseConfig);
    EXPECT_EQ(list[2], pingleyConfig);
    EXPECT_EQ(MarksOf(countwiseConfig), Expected(CountwiseKeys()));
    EXPECT_EQ(MarksOf(pingleyConfig), Expected(PingleyKeys()));
}

// The formatter fields have no check of their own; they are covered by the event names, which come
// out right only if both the tag and the format were bound.
TEST_F(ModuleRemoteKeysTest, ProviderValuesReachEveryBoundFieldAndTheEventNames) {
    LaunchAndBind();
    const auto& analytics = *countwiseConfig;
    EXPECT_FALSE(analytics.Enabled());
    EXPECT_FALSE(analytics.UseDefaultTimeoutForServices);
    EXPECT_EQ(analytics.CustomTimeoutForServices, 25);
    EXPECT_EQ(analytics.DefaultECPMEventTag, "ecpmOver");
    EXPECT_EQ(analytics.DefaultCumulativeRevenueEventTag, "revenueOver");
    EXPECT_EQ(analytics.DefaultCumulativeRevenueCountEventTag, "revenueCount");
    EXPECT_EQ(analytics.DefaultLevelEventTag, "lvl");
    // The names are built from the bound tags and formats.
    EXPECT_EQ(CountwiseUtility::GetLevelEventName(7, "fail"), "lvl007_fail");
    // The number is padded with zeros to the format's length: 12 with "0000" gives "0012", placed
    // after the tag. Likewise 5 gives "005" with "000" and "05" with "00" in the next two lines.
    EXPECT_EQ(CountwiseUtility::GetECPMEventName(12), "ecpmOver0012");
    EXPECT_EQ(CountwiseUtility::GetCumulativeRevenueEventName(5), "revenueOver005");
    EXPECT_EQ(CountwiseUtility::GetCumulativeRevenueCountEventName(5), "revenueCount05");

    EXPECT_FALSE(pingleyConfig->Enabled());
    EXPECT_FLOAT_EQ(pingleyConfig->timeRangeStart, 8.5F);
    EXPECT_FLOAT_EQ(pingleyConfig->timeRangeEnd, 21.0F);
    // The log check covers all keys of both tables, so a value that only happened to match a
    // default would still be caught by its missing line.
    for (const auto* keys : {&CountwiseKeys(), &PingleyKeys()})
        for (const auto& c : *keys)
            EXPECT_TRUE(Has("Skyvane", "Remote setting field \"" + c.key + "\" is provided by " +
                                           std::string(Provider)))
                << c.key;
}

}  // namespace
}  // namespace services_test
