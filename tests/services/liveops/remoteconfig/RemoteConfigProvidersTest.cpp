// The cloud and second ad platform remote-configuration providers behind
// remote settings: their starts against the bridges and the shared start-up
// time-out, the cloud service's steps, typed reads and their failures, and
// provider values reaching bound fields end to end.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/runtime/TimeoutManager.h"
#include "platform/cloud/CloudRemoteConfig.h"
#include "services/ServicesTest.h"
#include "services/liveops/remoteconfig/AdmostRemoteConfigService.h"
#include "services/liveops/remoteconfig/FirebaseRemoteConfigService.h"
#include "services/liveops/remoteconfig/RemoteSetting.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace services_test {

// The numbers are written out because a provider sends the enum as a number: a remote 2 must
// become Fog.
enum class Weather { Clear = 0, Rain = 1, Fog = 2 };
// The parameter has no name because only its type matters: it selects this overload for Weather.
constexpr auto EnumNames(Weather) {
    using E = engine::EnumEntry<Weather>;
    return std::array{E{Weather::Clear, "Clear"}, E{Weather::Rain, "Rain"}, E{Weather::Fog, "Fog"}};
}

namespace {

using QuorvaleGames::Rigwright::TimeoutManager;
using QuorvaleGames::SkyvaneModule::AdmostRemoteConfigService;
using QuorvaleGames::SkyvaneModule::FirebaseRemoteConfigService;
using QuorvaleGames::SkyvaneModule::RemoteSetting;
using QuorvaleGames::SkyvaneModule::RemoteValueType;
using QuorvaleGames::SkyvaneModule::Skyvane;

constexpr const char* Cloud = "FirebaseRemoteConfigService";
constexpr const char* Platform = "AdmostRemoteConfigService";

// A small configuration with one field for each kind of value the providers must convert: 32-bit
// and 64-bit integers, a flag, text, an enum, float and double. The initial values differ from the
// remote ones in the tests, so an unchanged field shows that nothing was bound.
class Tuning : public engine::Asset {
public:
    Tuning() { SetName("Tuning"); }
    // Ties each field to a remote key of the same name. The field's own value is also what a
    // provider falls back on: lives starts at 3, and a cloud provider that failed to start answers
    // 3 for it.
    void Describe(engine::Describer& d) override {
        d.Field("lives", lives, RemoteSetting("lives", true));
        d.Field("hardMode", hardMode, RemoteSetting("hardMode", true));
        d.Field("greeting", greeting, RemoteSetting("greeting", true));
        d.Field("weather", weather, RemoteSetting("weather", true));
        d.Field("speed", speed, RemoteSetting("speed", true));
        d.Field("reward", reward, RemoteSetting("reward", true));
        d.Field("adCap", adCap, RemoteSetting("adCap", true));
        d.Field("bigNumber", bigNumber, RemoteSetting("bigNumber", true));
    }
    int lives = 3;
    bool hardMode = false;
    std::string greeting = "hi";
    Weather weather = Weather::Clear;
    float speed = 1.5F;
    double reward = 0.25;
    int adCap = 4;
    std::int64_t bigNumber = 7;
};

// Six Tuning fields are mapped to the cloud provider and two to the platform provider, so one
// start of Skyvane exercises both. The device profile scripts what each service returns, delays or
// fails. Tests then compare three views: the provider's ready state and log, the value it returns
// when asked directly, and the field in the tuning asset.
class RemoteConfigProvidersTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        for (const char* key : {"lives", "hardMode", "greeting", "weather", "speed", "reward"})
            skyvaneConfig->settingProviderMap.Set(key, Cloud);
        for (const char* key : {"adCap", "bigNumber"})
            skyvaneConfig->settingProviderMap.Set(key, Platform);
    }

    /// Launches with both providers registered and the tuning asset; the
    /// bridges start from their hooks.
    void LaunchWith(const std::string& profile) {
        // The profile has to be set before the launch, since the bridges start during it. The
        // asset is registered after the launch but before Skyvane starts, so it is there when
        // values are bound.
        SetDeviceProfile(profile);
        LaunchServices(true);
        tuning = std::make_shared<Tuning>();
        Skyvane::RegisterConfig(tuning);
    }
    // Returns without stepping past the start, so that each test decides how long to run and can
    // look at the state before and after a time-out.
    Answer StartRemoteSettings() {
        StartConsentAndWait();
        return Start<Skyvane>();
    }
    static FirebaseRemoteConfigService& CloudProvider() {
        return FirebaseRemoteConfigService::Instance();
    }
    static AdmostRemoteConfigService& PlatformProvider() {
        return AdmostRemoteConfigService::Instance();
    }

    std::shared_ptr<Tuning> tuning;
};

TEST_F(RemoteConfigProvidersTest, ProviderValuesReachTheBoundFieldsEndToEnd) {
    // Some values are deliberately sent as text, "true" and "2.5", to show that they are converted
    // to the field's type. No value is sent for reward or bigNumber.
    LaunchWith(R"({"sdk": {
        "cloudRemoteConfig": {"values": {"lives": 5, "hardMode": "true", "greeting": "Welcome",
                                         "weather": 2, "speed": "2.5"}},
        "adplatform": {"remoteConfig": {"adCap": 9}}}})");
    const auto answer = StartRemoteSettings();
    StepSeconds(2);
    ASSERT_EQ(*answer, InitializationResult::Initialized);
    EXPECT_TRUE(CloudProvider().Ready());
    EXPECT_TRUE(PlatformProvider().Ready());
    for (const char* line :
         {"Set config settings", "Set defaults", "Fetch configurations", "Activate configurations"})
        EXPECT_TRUE(Has("Skyvane-Firebase", line)) << line;
    EXPECT_TRUE(Has("Skyvane-Firebase", "Initialization complete..."));
    EXPECT_TRUE(Has("Skyvane", "Initialized service 2/2"));

    // Told reports what the service was given, which proves that the settings reached it and that
    // activation ran exactly once.
    const auto told = platform::CloudRemoteConfig::Told();
    EXPECT_EQ(told.fetchTimeoutMs, 5000u);
    EXPECT_EQ(told.minimumFetchIntervalMs, 42u);
    EXPECT_EQ(told.cacheExpirationMs, 5000u);
    EXPECT_EQ(told.activations, 1);

    EXPECT_EQ(tuning->lives, 5);
    EXPECT_TRUE(tuning->hardMode);
    EXPECT_EQ(tuning->greeting, "Welcome");
    EXPECT_EQ(tuning->weather, Weather::Fog);
    EXPECT_FLOAT_EQ(tuning->speed, 2.5F);
    EXPECT_DOUBLE_EQ(tuning->reward, 0.25) << "no remote value: the default";
    EXPECT_EQ(tuning->adCap, 9);
    // The platform sent only adCap, so this field keeps its initial 7.
    EXPECT_EQ(tuning->bigNumber, 7);
    // The cloud enum is cached as a 64-bit number, which the next binding resets.
    EXPECT_EQ(Skyvane::Instance().Cache().Values().at("weather"), engine::Value(std::int64_t{2}));
}

TEST_F(RemoteConfigProvidersTest, AnExpiredStartUpTimeOutFailsBothAtOnceAndFieldsKeepTheirCache) {
    LaunchWith(R"({"sdk": {"cloudRemoteConfig": {"values": {"lives": 5}},
                           "adplatform": {"remoteConfig": {"adCap": 9}}}})");
    // The shared context lasts 0.1 seconds and half a second passes before the providers start, so
    // both find it already expired.
    TimeoutManager::Instance()->CreateContext(TimeoutManager::InitializationContext, 0.1F);
    StepSeconds(0.5);
    const auto answer = StartRemoteSettings();
    StepSeconds(0.5);
    // Each provider must report the time-out exactly once, and remote settings still count both as
    // handled.
    EXPECT_EQ(CountOf("Skyvane-Firebase", "Timeout"), 1);
    EXPECT_EQ(CountOf("Skyvane-Admost", "Timeout"), 1);
    EXPECT_TRUE(Has("Skyvane", "Initialized service 2/2"));
    EXPECT_FALSE(CloudProvider().Ready());
    EXPECT_FALSE(PlatformProvider().Ready());
    // The cloud has 5 for this key, but its provider did not start, so the field keeps 3.
    EXPECT_EQ(tuning->lives, 3);
    EXPECT_EQ(tuning->adCap, 9) << "the platform is read whether or not it started";
}

TEST_F(RemoteConfigProvidersTest, ASlowFetchTimesOutAndTheDefaultsAnswerForTheRestOfTheLaunch) {
    LaunchWith(
        R"({"sdk": {"cloudRemoteConfig": {"values": {"lives": 5}, "fetchDelaySeconds": 14}}})");
    const auto answer = StartRemoteSettings();
    // The fetch takes 14 seconds and 11 have passed, so the time-out comes first. The five further
    // seconds make 16, enough for the fetch to end as well.
    StepSeconds(11);
    EXPECT_TRUE(Has("Skyvane-Firebase", "Timeout"));
    EXPECT_FALSE(CloudProvider().Ready());
    StepSeconds(5);  // the fetch ends after the time-out
    EXPECT_TRUE(platform::CloudRemoteConfig::Told().fetched);
    // The late fetch does succeed, but the aborted start must not go on to activate it.
    EXPECT_FALSE(Has("Skyvane-Firebase", "Activate configurations"));
    EXPECT_FALSE(Has("Skyvane-Firebase", "Initialization complete..."))
        << "an aborted start does not report success";
    // The service now holds a fetched 5, yet the provider keeps answering from its defaults, so a
    // value cannot change halfway through a launch.
    EXPECT_EQ(CloudProvider().GetValue(RemoteValueType::Int32, "lives"), engine::Value(3));
    EXPECT_EQ(tuning->lives, 3);
}

TEST_F(RemoteConfigProvidersTest, AFailedBridgeOrStepAbortsAndLaterStepsStillRun) {
    struct Case {
        std::string profile, line;
        bool fetched;
    };
    // The fetched flag shows how far each start went. A failed bridge means no fetch at all, a
    // failed SetDefaults still lets the later fetch run, a failed Fetch leaves the flag false, and
    // a failed Activate comes after a good fetch.
    const std::vector<Case> cases = {
        {R"({"sdk": {"cloud": {"dependencyStatus": "UnavailableOther"}}})",
         "Firebase is failed to initialize", false},
        {R"({"sdk": {"cloudRemoteConfig": {"failingStep": "SetDefaults"}}})",
         "Error occured while SetDefaults", true},
        {R"({"sdk": {"cloudRemoteConfig": {"failingStep": "Fetch"}}})", "Error occured while Fetch",
         false},
        {R"({"sdk": {"cloudRemoteConfig": {"failingStep": "Activate"}}})",
         "Error occured while ActivateFirebase", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LaunchWith(c.profile);
        const auto answer = StartRemoteSettings();
        StepSeconds(2);
        // One provider's failure does not fail the whole start: remote settings finish and only
        // that provider is not ready.
        EXPECT_EQ(*answer, InitializationResult::Initialized) << "remote settings go on";
        EXPECT_TRUE(Has("Skyvane-Firebase", c.line));
        EXPECT_FALSE(CloudProvider().Ready());
        EXPECT_FALSE(Has("Skyvane-Firebase", "Initialization complete..."));
        EXPECT_EQ(platform::CloudRemoteConfig::Told().fetched, c.fetched);
        // A provider that is not ready answers from its defaults: a known key gives 3, and an
        // unknown one gives no value and a log line.
        EXPECT_EQ(CloudProvider().GetValue(RemoteValueType::Int32, "lives"), engine::Value(3));
        EXPECT_FALSE(CloudProvider().GetValue(RemoteValueType::String, "unknownKey").has_value());
        EXPECT_TRUE(Has("Skyvane-Firebase",
                        "unknownKey isn't in defaultValues dictionary. Returning\"default\"..."));
        Quit();
    }
}

TEST_F(RemoteConfigProvidersTest, TypedReadsConvertOrFailAndKeepTheDefaultWhenTheyCannot) {
    // Each value fails in its own way: 5000000000 is above the 32-bit limit of 2147483647, "maybe"
    // is not a flag and "fast" is not a number. The platform's adCap is 2^32 + 1, also too large
    // for 32 bits.
    LaunchWith(R"({"sdk": {
        "cloudRemoteConfig": {"values": {"lives": 5000000000, "hardMode": "maybe",
                                         "speed": "fast"}},
        "adplatform": {"remoteConfig": {"adCap": 4294967297, "bigNumber": 5000000000}}}})");
    const auto answer = StartRemoteSettings();
    StepSeconds(2);
    ASSERT_TRUE(CloudProvider().Ready());
    // Only the three cloud fields count here; the platform provider reports its own failure for
    // adCap with a different message.
    EXPECT_EQ(logs.Count("Couldn't update cache"), 3) << "lives, hardMode and speed";
    // Each failure's exception names the key it was read for.
    for (const char* key : {"lives", "hardMode", "speed"})
        EXPECT_EQ(logs.Count(std::string("(remote key \"") + key + "\")"), 1) << key;
    EXPECT_EQ(tuning->lives, 3);
    EXPECT_FALSE(tuning->hardMode);
    EXPECT_FLOAT_EQ(tuning->speed, 1.5F);
    // Its low 32 bits would read as 1: the default stays.
    EXPECT_EQ(tuning->adCap, 4);
    EXPECT_TRUE(Has("Skyvane-Admost", "adCap value 4294967297 doesn't fit a 32-bit integer"));
    // The same number that fails for lives is accepted here, because this field is 64 bits wide.
    EXPECT_EQ(tuning->bigNumber, 5000000000);

    // A started cloud provider reads the service, which knows no such key.
    EXPECT_EQ(CloudProvider().GetValue(RemoteValueType::String, "unknownKey"), engine::Value(""));
    // The two providers differ on an unknown key even when started: the cloud one returns an empty
    // string, while this one returns no value and logs that it has no default.
    EXPECT_FALSE(PlatformProvider().GetValue(RemoteValueType::String, "unknownKey").has_value());
    EXPECT_TRUE(Has("Skyvane-Admost",
                    "unknownKey isn't in defaultValues dictionary. Returning\"default\"..."));
}

// A bridge error ends the provider's start by itself, so the status is a failure with no time-out
// logged. Reading does not depend on that status, so adCap still changes from 4 to 6.
TEST_F(RemoteConfigProvidersTest, ThePlatformProviderFollowsItsBridgeAndReadsEvenWhenItFailed) {
    LaunchWith(R"({"sdk": {"adplatform": {"initError": "no fill config",
                                          "remoteConfig": {"adCap": 6}}}})");
    const auto answer = StartRemoteSettings();
    StepSeconds(2);
    EXPECT_FALSE(PlatformProvider().Ready());
    EXPECT_TRUE(Has("Skyvane", "AdmostRemoteConfigService; Status: FailedToInitialize"));
    EXPECT_FALSE(Has("Skyvane-Admost", "Timeout"));
    EXPECT_EQ(tuning->adCap, 6);
}

}  // namespace
}  // namespace services_test
