// The attribution app secret comes from the build, never from packaged data;
// its parts follow their remote keys as secret fields, so their values never
// reach a log line, and the preinstall file path has no remote key.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "services/ServicesTest.h"
#include "services/liveops/analytics/AdjustAnalyticsServiceConfig.h"
#include "services/liveops/analytics/AttributionSecret.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace services_test {
namespace {

using QuorvaleGames::CountwiseModule::AdjustAnalyticsServiceConfig;
using QuorvaleGames::CountwiseModule::AttributionSecret;
using QuorvaleGames::SkyvaneModule::Skyvane;

// The empty state has to hold for a build without the secret: IsSet() is false and the four info
// parts are all zero.
TEST(AttributionSecretTest, ADevelopmentBuildCarriesNoSecret) {
    const auto& secret = AttributionSecret::Build();
    EXPECT_FALSE(secret.IsSet());
    // The OR of the four parts is 0 only when each part is 0, so one check covers them all: 0 | 0
    // | 5 | 0 gives 5 and fails.
    EXPECT_EQ(secret.info1 | secret.info2 | secret.info3 | secret.info4, 0);
}

TEST(AttributionSecretTest, TheSettingsTakeTheBuildsSecretAndThePackagedAssetHoldsNone) {
    // Constructed directly, with no asset read over it, so its fields show the defaults that the
    // code itself supplies.
    const AdjustAnalyticsServiceConfig config;
    const auto& secret = AttributionSecret::Build();
    EXPECT_EQ(config.secretId, secret.secretId);
    EXPECT_EQ(config.info1, secret.info1);
    EXPECT_EQ(config.info4, secret.info4);

    // Read from the source tree. If the file can't be opened, parse throws on the empty stream, so
    // a missing asset fails the test instead of passing for want of keys.
    std::ifstream file(std::filesystem::path(SCOPELINE_SOURCE_DIR) /
                       "assets/Resources/Config/AdjustAnalyticsServiceConfig.json");
    const auto packaged = nlohmann::json::parse(file);
    // Presence is what counts, not the value: a packaged "info1": 0 fails as well.
    for (const char* key : {"secretId", "info1", "info2", "info3", "info4"})
        EXPECT_FALSE(packaged.contains(key)) << key;
}

TEST(AttributionSecretTest, SecretPartsAreBoundAsSecretsAndThePreinstallPathIsNot) {
    AdjustAnalyticsServiceConfig config;
    const auto fields = engine::ListFields(engine::DescribeOf(config));
    // Looks a field up by name. An unknown name records a failure without ending the test and
    // yields default attributes, so a renamed field still fails even where those defaults would
    // satisfy the check that follows.
    const auto find = [&](const std::string& name) {
        for (const auto& field : fields)
            if (field.name == name) return field.attributes;
        ADD_FAILURE() << name;
        return engine::FieldAttributes{};
    };
    const std::pair<const char*, const char*> secrets[] = {{"secretId", "adjustSecretId"},
                                                           {"info1", "adjustInfo1"},
                                                           {"info2", "adjustInfo2"},
                                                           {"info3", "adjustInfo3"},
                                                           {"info4", "adjustInfo4"}};
    for (const auto& [field, key] : secrets) {
        const auto attributes = find(field);
        EXPECT_TRUE(attributes.remote) << field;
        EXPECT_TRUE(attributes.secret) << field;
        EXPECT_TRUE(attributes.useAsDefault) << field;
        EXPECT_EQ(attributes.remoteKey, key);
    }
    EXPECT_FALSE(find("preinstallFilePath").remote);
    // The contrast case: the app token is remote but not secret, which shows that a remote key
    // alone does not make a field secret.
    const auto token = find("androidAppToken");
    EXPECT_TRUE(token.remote);
    EXPECT_FALSE(token.secret);
}

class AttributionSecretBindingTest : public ServicesTest {};

TEST_F(AttributionSecretBindingTest, BindingAndTheDebugButtonsMaskTheSecretParts) {
    // Both values are set before the launch and are long enough to be recognised in the log, so
    // the two searches at the end would find an unmasked one.
    adjustConfig->secretId = 918273645;
    adjustConfig->info2 = 1122334455;
    LaunchServices(true);
    StartConsentAndWait();
    Start<Skyvane>();
    StepSeconds(1.5);
    EXPECT_TRUE(Has("Skyvane",
                    "Remote variable field \"adjustSecretId (secretId - cache id: "
                    "adjustSecretId)\" is waiting for configuration with default value: ***"));
    Skyvane::Instance().LogDefaultVariables();
    Skyvane::Instance().LogCachedVariables();
    // Each of the two log calls writes this line once, 1 + 1 = 2, so both the default and the
    // cached listing mask the value.
    EXPECT_EQ(CountOf("Skyvane", "adjustInfo2 = ***"), 2);
    EXPECT_FALSE(logs.Contains("918273645"));
    EXPECT_FALSE(logs.Contains("1122334455"));
    EXPECT_EQ(adjustConfig->secretId, 918273645) << "no remote value: the secret stays";
}

}  // namespace
}  // namespace services_test
