// Device profiles are read type-checked: a value of the wrong type names the
// file and key and leaves that value at its default (a bad list entry is
// skipped), whatever the field.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/DeviceProfile.h"
#include "support/EngineTest.h"
#include "support/WrongTypes.h"

namespace {

using engine::DeviceProfile;
using nlohmann::json;

// Every field of a profile, each set to a value other than its default.
const json kFullProfile = json::parse(R"({
  "bundleIdentifier": "com.example.full", "productName": "Full", "companyName": "Example",
  "version": "2.3.4", "platform": "IPhonePlayer", "isMobilePlatform": false,
  "deviceModel": "Test Phone", "operatingSystem": "iOS 17", "displayRefreshRate": 120,
  "screenWidth": 1170, "screenHeight": 2532, "dpi": 460.5, "systemLanguage": "German",
  "culture": "de-DE", "region": "DE", "advertisingId": "full-ad-id", "randomSeed": 7,
  "sceneLoadSeconds": 1.25, "wallClockUtc": "2026-03-04T05:06:07Z", "wallClockLaterHours": -25.5,
  "utcOffsetMinutes": 60,
  "reachability": [{"at": 0, "value": 0}, {"at": 4.5, "value": 1}],
  "background": [{"at": 10, "seconds": 30}, {"at": 2, "seconds": 0}],
  "sdk": {"cloud": {"dependencyStatus": "Available"}}
})");

DeviceProfile Read(const json& j) {
    auto p = DeviceProfile::FromJson(j, "full.json");
    p.raw = nullptr;  // compared apart: it is the document as given
    return p;
}

/// The document with the field or list entry holding `pointer` taken out.
json Without(json document, json::json_pointer pointer) {
    while (pointer.parent_pointer() != json::json_pointer() &&
           !document[pointer.parent_pointer()].is_array())
        pointer = pointer.parent_pointer();
    if (pointer.empty()) return json::object();
    document[pointer.parent_pointer()].erase(
        document[pointer.parent_pointer()].is_array()
            ? document[pointer.parent_pointer()].begin() + std::stoi(pointer.back())
            : document[pointer.parent_pointer()].find(pointer.back()));
    return document;
}

class DeviceProfileTest : public ::testing::Test {
protected:
    testing_support::LogCapture logs;
};

TEST_F(DeviceProfileTest, AFullProfileReadsEveryField) {
    const auto p = Read(kFullProfile);
    EXPECT_TRUE(logs.Lines().empty());
    EXPECT_EQ(p.bundleIdentifier, "com.example.full");
    EXPECT_FALSE(p.isMobilePlatform);
    EXPECT_EQ(p.displayRefreshRate, 120);
    EXPECT_FLOAT_EQ(p.dpi, 460.5f);
    EXPECT_EQ(p.randomSeed, 7u);
    EXPECT_DOUBLE_EQ(p.sceneLoadSeconds, 1.25);
    EXPECT_EQ(p.utcOffsetMinutes, 60);
    EXPECT_DOUBLE_EQ(p.wallClockLaterHours, -25.5);
    ASSERT_EQ(p.reachability.size(), 2u);
    EXPECT_EQ(p.reachability[1].value, engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_EQ(p.background.size(), 2u);
    EXPECT_DOUBLE_EQ(p.background[0].at, 2);  // in order of `at`
    // Every field differs from its default, so a field read wrongly shows below.
    const DeviceProfile defaults;
    EXPECT_NE(p.version, defaults.version);
    EXPECT_NE(p.wallClockUtc, defaults.wallClockUtc);
}

TEST_F(DeviceProfileTest, EachMistypedValueIsNamedAndOnlyItKeepsItsDefault) {
    int cases = 0;
    for (const auto& c : testing_support::WrongTypeCases(kFullProfile)) {
        // Inside the stand-ins' section values belong to each stand-in's own reader.
        if (c.key.starts_with("sdk.")) continue;
        SCOPED_TRACE(c.key + " = " + c.replacement.dump());
        logs.Clear();
        const auto read = Read(c.document);
        EXPECT_EQ(read, Read(Without(kFullProfile, c.pointer)));
        const std::string named = c.key.empty() ? "Device profile 'full.json' is not"
                                                : "Device profile 'full.json': \"" + c.key + "\"";
        EXPECT_EQ(logs.Count(named), 1) << named;
        EXPECT_EQ(logs.Lines().size(), 1u);
        ++cases;
    }
    EXPECT_GT(cases, 100);
}

// A misspelt key would silently leave its setting at the default.
TEST_F(DeviceProfileTest, AKeyThatIsNoDeviceSettingIsNamedOnceAndTheRestIsRead) {
    json profile = kFullProfile;
    profile["screenWidht"] = 720;
    profile["sdks"] = json::object();
    const auto read = Read(profile);
    EXPECT_EQ(read, Read(kFullProfile));
    for (const char* key : {"screenWidht", "sdks"})
        EXPECT_EQ(logs.Count(std::string("Device profile 'full.json': \"") + key +
                             "\" is not a device setting; ignored."),
                  1)
            << key;
    EXPECT_EQ(logs.Lines().size(), 2u);
}

TEST_F(DeviceProfileTest, NumbersOutOfTheFieldsRangeKeepTheDefault) {
    struct Case {
        const char* json;
        const char* key;
    };
    const Case cases[] = {
        {R"({"randomSeed": -1})", "randomSeed"},
        {R"({"randomSeed": 4294967296})", "randomSeed"},
        {R"({"screenWidth": 2147483648})", "screenWidth"},
        {R"({"displayRefreshRate": 59.94})", "displayRefreshRate"},
        {R"({"reachability": 3})", "reachability"},
        {R"({"utcOffsetMinutes": 841})", "utcOffsetMinutes"},
        {R"({"utcOffsetMinutes": -2147483648})", "utcOffsetMinutes"},
        {R"({"wallClockLaterHours": 876001})", "wallClockLaterHours"},
        {R"({"wallClockLaterHours": -1e300})", "wallClockLaterHours"},
        {R"({"reachability": [{"at": 1, "value": -1}]})", "reachability[0].value"},
        {R"({"background": [{"at": 1, "seconds": -5}]})", "background[0].seconds"},
        {R"({"background": [{"seconds": 5}]})", "background[0].at"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        logs.Clear();
        EXPECT_EQ(Read(json::parse(c.json)), Read(json::object()));
        EXPECT_TRUE(logs.Contains(std::string("\"") + c.key + "\"")) << c.key;
    }
}

}  // namespace
