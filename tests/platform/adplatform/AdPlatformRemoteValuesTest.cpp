// The second ad platform's remote values come from the device profile
// ("sdk" -> "adplatform" -> "remoteConfig"). A value of the wrong shape
// answers the default, as the SDK does, and the log names the key once a
// launch however often the game asks for it, as is any mistyped setting.

#include <string>

#include <gtest/gtest.h>

#include "platform/adplatform/AdPlatformSdk.h"
#include "support/EngineTest.h"

namespace {

using platform::AdPlatformSdk;

class AdPlatformRemoteValuesTest : public testing_support::EngineTest {};

TEST_F(AdPlatformRemoteValuesTest, AValueOfTheWrongShapeAnswersTheDefaultAndIsNamedOnce) {
    SetDeviceProfile(R"({"sdk": {"adplatform": {"remoteConfig": {
        "adCap": "four", "enabled": 1, "ratio": [0.5], "huge": 18446744073709551615,
        "goodCap": 6, "title": 12}}}})");
    Launch();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(AdPlatformSdk::GetRemoteConfigLong("adCap", 4), 4);
        EXPECT_TRUE(AdPlatformSdk::GetRemoteConfigBool("enabled", true));
        EXPECT_DOUBLE_EQ(AdPlatformSdk::GetRemoteConfigDouble("ratio", 0.25), 0.25);
        EXPECT_EQ(AdPlatformSdk::GetRemoteConfigLong("huge", 9), 9);
        EXPECT_EQ(AdPlatformSdk::GetRemoteConfigLong("goodCap", 1), 6);
        EXPECT_EQ(AdPlatformSdk::GetRemoteConfigString("title", ""), "12");
    }
    const std::string prefix = "Device profile: sdk.adplatform.remoteConfig.";
    EXPECT_EQ(logs.Count(prefix + "adCap is not a whole number within 64 bits; answering the "
                                  "default."),
              1);
    EXPECT_EQ(logs.Count(prefix + "enabled is not true or false; answering the default."), 1);
    EXPECT_EQ(logs.Count(prefix + "ratio is not a number; answering the default."), 1);
    EXPECT_EQ(logs.Count(prefix + "huge is not a whole number within 64 bits"), 1);
    EXPECT_EQ(logs.Lines().size(), 4u);
}

// Stand-ins read their settings on every call; a mistyped one was once named
// on each of them.
TEST_F(AdPlatformRemoteValuesTest, AMistypedSettingIsNamedOnceALaunch) {
    SetDeviceProfile(R"({"sdk": {"adplatform": {"initDelaySeconds": "soon"}}})");
    Launch();
    for (int i = 0; i < 16; ++i) AdPlatformSdk::Start({}, {});
    EXPECT_EQ(logs.Count("Device profile: sdk.adplatform.initDelaySeconds has the wrong type; "
                         "keeping the default."),
              1);
}

TEST_F(AdPlatformRemoteValuesTest, RemoteValuesThatAreNoObjectAreNamedOnceAndEveryKeyDefaults) {
    SetDeviceProfile(R"({"sdk": {"adplatform": {"remoteConfig": [1, 2]}}})");
    Launch();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(AdPlatformSdk::GetRemoteConfigLong("adCap", 4), 4);
    EXPECT_EQ(logs.Count("Device profile: sdk.adplatform.remoteConfig is not an object of remote "
                         "values; answering the defaults."),
              1);
    // A new launch names it again.
    Relaunch();
    EXPECT_EQ(AdPlatformSdk::GetRemoteConfigLong("adCap", 4), 4);
    EXPECT_EQ(logs.Count("sdk.adplatform.remoteConfig is not an object"), 2);
}

}  // namespace
