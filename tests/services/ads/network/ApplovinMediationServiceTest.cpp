// The ads network adapter's registration and start over the ad-mediation SDK
// stand-in: the load hook, the wait for consent, the SDK's answer from its
// worker thread (or at once on the main thread), the switches set when it is
// ready, and the starts that fail (no asset, no key, the SDK failing).

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "foundation/storage/Packrill.h"
#include "foundation/storage/PackrillConfig.h"
#include "platform/ads/MediationSdk.h"
#include "services/ServicesTest.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/network/ApplovinMediationService.h"
#include "services/ads/network/BusinessFullScreenAds.h"
#include "services/liveops/analytics/AdjustAnalyticsService.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace adapter_test {
namespace {

using platform::MediationSdk;
using QuorvaleGames::AdhavenModule::Adhaven;
using QuorvaleGames::AdhavenModule::ApplovinMediationService;
using QuorvaleGames::CountwiseModule::AdjustAnalyticsService;
using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::DataUsageConsent::UserResponse;
using QuorvaleGames::PackrillModule::Packrill;
using QuorvaleGames::SkyvaneModule::Skyvane;
using services_test::Answer;
using services_test::InitializationResult;

// Follows the adapter from its registration at launch, through its start, to the ads it builds.
// Tests change the config objects and the device profile first, launch, start consent and the
// adapter in the order under test, and step time; they then compare the start's answer, the log
// and a snapshot of what the SDK was given. Table-driven tests launch several times and must Quit
// between rounds. The last test needs no launch, as it works on bare config objects.
constexpr const char* kTag = "Adhaven-Applovin";

class ApplovinMediationServiceTest : public services_test::ServicesTest {
protected:
    /// Launches with the services' hooks, so the adapter registers itself.
    void LaunchAdapter(const std::string& sdkProfile = "{}") {
        SetDeviceProfile(R"({"sdk": {"mediation": )" + sdkProfile + "}}");
        LaunchServices();
    }
    static ApplovinMediationService& Adapter() { return ApplovinMediationService::Instance(); }
};

TEST_F(ApplovinMediationServiceTest, LoadHookRegistersItsConfigAndItselfAheadOfTheModule) {
    LaunchAdapter();
    // Nothing has been started yet: the launch alone must have made the adapter the ads module's
    // service.
    EXPECT_EQ(Adhaven::Service(), &Adapter());
    EXPECT_TRUE(Has("Adhaven", "Registering Service: ApplovinMediationService"));
    const auto& configs = Skyvane::ConfigList();
    // The search compares pointers, so the list must hold the very config object that the test
    // changes, not a copy of it.
    EXPECT_NE(std::find(configs.begin(), configs.end(), adapterConfig), configs.end());
    EXPECT_EQ(Adapter().ServiceConfig(), adapterConfig);
    EXPECT_FALSE(Adapter().SDKVersion().empty());
}

TEST_F(ApplovinMediationServiceTest,
       StartWaitsForConsentThenTheWorkerAnswerIsHandledOnTheMainThread) {
    adapterConfig->VerboseLogging = true;
    LaunchAdapter(
        R"({"initDelaySeconds": 0.5, "countryCode": "TR", "consentDialogState": "Applies"})");
    // Started before consent on purpose, so the adapter has to log the wait and hold back the
    // SDK's start.
    const auto answer = Start<ApplovinMediationService>();
    EXPECT_TRUE(Has(kTag,
                    "DataUsageConsentManager is required for ApplovinMediationService. Will "
                    "continue after DataUsageConsentManager initialization"));
    // The key and switches reach the SDK at once; its start waits for consent.
    auto sdk = MediationSdk::Recorded();
    EXPECT_EQ(sdk.sdkKey,
              QuorvaleGames::AdhavenModule::ApplovinMediationServiceConfig::BuildSdkKey());
    EXPECT_TRUE(sdk.verboseLogging);
    EXPECT_EQ(sdk.initializeCalls, 0);

    StartConsentAndWait();
    EXPECT_EQ(MediationSdk::Recorded().initializeCalls, 1);
    // The SDK's start has been requested but its 0.5 s delay is still running, so the answer slot
    // must be empty.
    EXPECT_FALSE(answer->has_value());

    const auto mainThread = std::this_thread::get_id();
    // A default id matches no running thread, so the comparison below also fails if the callback
    // is never run.
    std::thread::id reportedOn;
    Adapter().WhenReady([&](InitializationResult) { reportedOn = std::this_thread::get_id(); });
    StepSeconds(1);
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(**answer, InitializationResult::Initialized);
    EXPECT_EQ(reportedOn, mainThread);  // the worker's notification was re-posted
    EXPECT_TRUE(Adapter().Ready());
    EXPECT_TRUE(Has(kTag, "Initialized: True"));
    EXPECT_TRUE(Has(kTag, "Consent Status: Applies"));
    EXPECT_TRUE(Has(kTag, "Country Code: TR"));

    // The earlier value is a copy made before the SDK started, so it has to be fetched again to
    // see the switches set at ready.
    sdk = MediationSdk::Recorded();
    EXPECT_FALSE(sdk.ageRestrictedUser);
    // Follows MuteAudio, which keeps its default here; the next test turns it off and expects the
    // opposite.
    EXPECT_TRUE(sdk.muted);
    EXPECT_FALSE(sdk.creativeDebugger);
    EXPECT_TRUE(sdk.hasUserConsent);  // the player accepted
    EXPECT_EQ(sdk.debuggerOpenings, 0);
    EXPECT_EQ(MediationSdk::CountryCode(), "TR");
}

TEST_F(ApplovinMediationServiceTest, AnswerOnTheMainThreadIsHandledAtOnce) {
    // Both switches are set against the values seen in the previous test, which shows that they
    // come from the config and are not fixed.
    adapterConfig->_isForChildren = true;
    adapterConfig->MuteAudio = false;
    LaunchAdapter(R"({"answersOnCallingThread": true})");
    StartConsentAndWait();
    ASSERT_TRUE(DataUsageConsentManager::Instance().Ready());
    // Drops the lines of the launch and of consent, so the absence check below covers the
    // adapter's start alone.
    logs.Clear();

    const auto answer = Start<ApplovinMediationService>();
    // Consent is ready: no Warn, and the handler ran inside the start.
    EXPECT_FALSE(Has(kTag, "is required for ApplovinMediationService"));
    // No time is stepped after Start, so a handler posted for a later frame would leave this slot
    // empty.
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(**answer, InitializationResult::Initialized);
    const auto sdk = MediationSdk::Recorded();
    EXPECT_TRUE(sdk.ageRestrictedUser);
    EXPECT_FALSE(sdk.muted);
}

TEST_F(ApplovinMediationServiceTest, FailedStarts) {
    struct Case {
        const char* name;
        bool withAsset;
        std::string key;
        std::string sdkProfile;
        const char* line;  // an Error of the adapter's logger
        int sdkInitializeCalls;
    };
    // The first two cases stop before the SDK is called, hence 0 calls; the third gets as far as
    // the SDK and is turned down by it, hence 1.
    const std::vector<Case> cases = {
        {"no asset", false, "", "{}",
         "The configuration asset \"Config/ApplovinMediationServiceConfig\" is not found", 0},
        {"empty key", true, "", "{}", "Application ID is invalid!", 0},
        // White space is a key: it passes the check and reaches the SDK as it is.
        {"SDK fails", true, " ", R"({"initSucceeds": false})", "Initialized: False", 1},
    };
    // Quit needs a running launch, so the first round skips it. The last case is left running and
    // is ended after the loop.
    bool launched = false;
    for (const auto& c : cases) {
        if (launched) Quit();
        logs.Clear();
        // A new object each round keeps one case's key out of the next; null stands for the
        // missing asset. This must precede the launch, where the load hook looks for the config.
        adapterConfig =
            c.withAsset
                ? std::make_shared<QuorvaleGames::AdhavenModule::ApplovinMediationServiceConfig>()
                : nullptr;
        if (adapterConfig) adapterConfig->_mediationSdkKey = c.key;
        LaunchAdapter(c.sdkProfile);
        launched = true;
        StartConsentAndWait();
        const auto answer = Start<ApplovinMediationService>();
        StepSeconds(1);
        ASSERT_TRUE(answer->has_value()) << c.name;
        EXPECT_EQ(**answer, InitializationResult::FailedToInitialize) << c.name;
        EXPECT_TRUE(Has(kTag, c.line)) << c.name;
        const auto sdk = MediationSdk::Recorded();
        EXPECT_EQ(sdk.initializeCalls, c.sdkInitializeCalls) << c.name;
        // Where the start stops early the SDK must have received no key at all; in the third case
        // the single space must arrive untrimmed.
        EXPECT_EQ(sdk.sdkKey, c.sdkInitializeCalls ? c.key : "") << c.name;
        // A failing SDK still gets its switches and its ads.
        EXPECT_EQ(sdk.muted, c.sdkInitializeCalls == 1) << c.name;
        EXPECT_EQ(Adapter().Interstitial() != nullptr, c.sdkInitializeCalls == 1) << c.name;
    }
    // Without the asset the load hook names it too.
    Quit();
    // After this, only the load hook can write the line, because the adapter is launched but not
    // started. The count of 1 therefore belongs to the hook.
    logs.Clear();
    adapterConfig = nullptr;
    LaunchAdapter();
    EXPECT_EQ(CountOf(kTag, "\"Config/ApplovinMediationServiceConfig\" is not found"), 1);
}

TEST_F(ApplovinMediationServiceTest, AdsModuleStartsOverTheAdapterAndTestersGetTheDebuggers) {
    struct Case {
        std::string advertisingId;
        bool openDebugger;
        bool creativeDebugger;
        int debuggerOpenings;
        // Seconds until the advertising id is known, kept as text because it is pasted into the
        // profile. The SDK takes 1 s, so 0.1 is in time and 3 is too late.
        std::string adIdDelay = "0.1";
    };
    // The creative debugger needs only a matching device id, while opening the mediation debugger
    // needs the switch too: the second row, a tester with the switch off, expects true and 0
    // openings.
    const std::vector<Case> cases = {
        {"tester-1", true, true, 1},
        {"tester-1", false, true, 0},
        {"someone", true, false, 0},
        // The flag is read once, when the SDK reports ready: a later answer changes nothing.
        {"tester-1", true, false, 0, "3"},
    };
    bool launched = false;
    for (const auto& c : cases) {
        if (launched) Quit();
        // Each case is a fresh install: remote settings would otherwise keep
        // the previous case's switches from their cache.
        std::filesystem::remove(DataDir() / "prefs.json");
        logs.Clear();
        adhavenConfig->TestDeviceIds = {"tester-1"};
        adhavenConfig->OpenMediationDebuggerOnTestDevices = c.openDebugger;
        SetDeviceProfile(R"({"advertisingId": ")" + c.advertisingId +
                         R"(", "sdk": {"attribution": {"adIdDelaySeconds": )" + c.adIdDelay +
                         R"(}, "mediation": {"initDelaySeconds": 1}}})");
        LaunchServices();
        launched = true;
        engine::Resources::Add("Config/PackrillConfig",
                               std::make_shared<QuorvaleGames::PackrillModule::PackrillConfig>());
        StartConsentAndWait();
        Start<Skyvane>();
        Start<Packrill>();
        // The test never starts the adapter itself. The ads module does so for its registered
        // service, as the "Initializing Service" line confirms.
        const auto answer = Start<Adhaven>();
        // Outlasts both the SDK's 1 s and the late id's 3 s, so in the last case the id does
        // arrive before the checks.
        StepSeconds(4);
        ASSERT_TRUE(answer->has_value()) << c.advertisingId;
        EXPECT_EQ(**answer, InitializationResult::Initialized) << c.advertisingId;
        EXPECT_TRUE(Has("Adhaven", "Initializing Service: ApplovinMediationService"));
        const auto sdk = MediationSdk::Recorded();
        EXPECT_EQ(sdk.creativeDebugger, c.creativeDebugger) << c.advertisingId;
        EXPECT_EQ(sdk.debuggerOpenings, c.debuggerOpenings) << c.advertisingId;
        // In the late case this is true while the creative debugger stays off: the device is
        // recognised as a tester, but only after the SDK's ready handler has run.
        EXPECT_EQ(Adhaven::IsTesterDevice(), c.advertisingId == "tester-1") << c.adIdDelay;
    }
}

TEST_F(ApplovinMediationServiceTest, UserIdIsTheAttributionIdWhenSwitchedOnAndKnown) {
    struct Case {
        const char* name;
        bool setAsUserId;
        std::string adid;
        bool attributionStarts;
        std::string userId;
    };
    // An id is expected only when all three conditions hold: the switch is on, the id is not empty
    // and attribution has started. Each of the other rows breaks one of them.
    const std::vector<Case> cases = {
        // First: the attribution store keeps an id once known.
        {"empty id", true, "", true, ""},
        {"on", true, "adid-42", true, "adid-42"},
        {"switched off", false, "adid-42", true, ""},
        {"attribution never started", true, "adid-42", false, ""},
    };
    bool launched = false;
    for (const auto& c : cases) {
        if (launched) Quit();
        logs.Clear();
        adapterConfig->SetAdjustIdAsUserId = c.setAsUserId;
        SetDeviceProfile(R"({"sdk": {"attribution": {"adid": ")" + c.adid + R"("}}})");
        LaunchServices();
        launched = true;
        // Consent has not been started, so the adapter is still waiting when the user id is first
        // checked.
        Start<ApplovinMediationService>();
        // The user id does not wait for consent: attribution may start first.
        if (c.attributionStarts) Start<AdjustAnalyticsService>();
        StepSeconds(0.5);
        EXPECT_EQ(MediationSdk::Recorded().userId, c.userId) << c.name;
        StartConsentAndWait();
        StepSeconds(1);
        // Checked again after the SDK's start, which must neither clear an id already set nor add
        // one where none was expected.
        EXPECT_EQ(MediationSdk::Recorded().userId, c.userId) << c.name;
        EXPECT_EQ(MediationSdk::Recorded().initializeCalls, 1) << c.name;
        // The id is logged exactly once when it is used, despite the two stages, and must not show
        // up in the adapter's log when it is not.
        EXPECT_EQ(CountOf(kTag, "adid-42"), c.userId.empty() ? 0 : 1) << c.name;
    }
}

TEST_F(ApplovinMediationServiceTest, HasUserConsentOnlyForAStoredYes) {
    for (const auto answer : {UserResponse::Yes, UserResponse::No, UserResponse::Unknown}) {
        // With the answer given on the calling thread, the consent flag can be read straight after
        // Start without stepping time.
        LaunchAdapter(R"({"answersOnCallingThread": true})");
        StartConsentAndWait();
        // Replaces the answer left by the consent flow, so it has to come after that flow and
        // before the adapter starts and passes the value on. Unknown must count as no consent,
        // just like No.
        DataUsageConsentManager::SetUserConsent(answer);
        Start<ApplovinMediationService>();
        EXPECT_EQ(MediationSdk::Recorded().hasUserConsent, answer == UserResponse::Yes)
            << engine::EnumToString(answer);
        Quit();
    }
}

TEST_F(ApplovinMediationServiceTest, ReadyHandlerBuildsAndStartsTheBusinessAds) {
    using QuorvaleGames::AdhavenModule::Services::Applovin::BusinessFullScreenAd;
    adapterConfig->_androidInterstitialAdUnitID = "inter-default";
    adapterConfig->_androidFastInterstitialAdUnitId = "inter-fast";
    adapterConfig->_androidRewardedVideoAdUnitID = "rewarded-default";
    // Rewarded gets a single unit while interstitial gets two, and the log lines below differ
    // accordingly: the two-unit ad asks for "inter-fast" first, the single one just initialises
    // "rewarded-default".
    adapterConfig->_androidFastRewardedVideoAdUnitId = "";
    LaunchAdapter(R"({"initDelaySeconds": 0.5})");
    StartConsentAndWait();
    Start<ApplovinMediationService>();
    EXPECT_EQ(Adapter().Interstitial(), nullptr);  // until the SDK is ready
    EXPECT_EQ(Adapter().RewardedVideo(), nullptr);
    StepSeconds(1);
    ASSERT_NE(Adapter().Interstitial(), nullptr);
    ASSERT_NE(Adapter().RewardedVideo(), nullptr);
    // The getters return the general ad type, so the cast is what proves that the business ad was
    // built; a wrong type would give null.
    EXPECT_NE(dynamic_cast<BusinessFullScreenAd*>(Adapter().Interstitial().get()), nullptr);
    EXPECT_NE(dynamic_cast<BusinessFullScreenAd*>(Adapter().RewardedVideo().get()), nullptr);
    EXPECT_TRUE(Has(kTag, "[INTERBUSINESS] Initialize current"));
    EXPECT_TRUE(Has(kTag, "[MULTIINTERAD] Load request to inter-fast as first ad!"));
    EXPECT_TRUE(Has(kTag, "[REWARDEDBUSINESS] Init request for ad UnitRewardedVideoAd"));
    EXPECT_TRUE(Has(kTag, "[UNITREWARDEDAD] Initializing ad: rewarded-default"));
    // Made once: the getters keep answering the same objects.
    EXPECT_EQ(Adapter().Interstitial(), Adapter().Interstitial());
}

TEST(ApplovinMediationServiceConfigTest, UnitIdListsFromDefaultAndFastIds) {
    struct Case {
        std::string fast;
        std::string defaultId;
        std::vector<std::string> fullScreen;  // interstitial and rewarded lists
        std::vector<std::string> banner;
        // Depends only on whether the fast id has text left after trimming, so it stays true for
        // "same", where both ids are equal.
        bool optimised;
    };
    // The fast id comes first, ahead of the default. For " fast " and "def" the trimmed "fast"
    // leads and "def" follows in all three lists.
    const std::vector<Case> cases = {
        {"", "def", {"def"}, {"def"}, false},
        {" \t", "def", {"def"}, {"def"}, false},  // a blank fast id is unset
        {" fast ", "def", {"fast", "def"}, {"fast", "def"}, true},
        {"same", "same", {"same", "same"}, {"same"}, true},  // only the banner list de-duplicates
        {"fast",
         " def ",
         {"fast", " def "},
         {"fast", "def"},
         true},  // full-screen default untrimmed
    };
    for (const auto& c : cases) {
        QuorvaleGames::AdhavenModule::ApplovinMediationServiceConfig config;
        // One value goes to all three formats, so each row tests the interstitial, rewarded and
        // banner rules together.
        config._androidFastInterstitialAdUnitId = config._androidFastRewardedVideoAdUnitId =
            config.androidFastBannerAdUnitId = c.fast;
        config._androidInterstitialAdUnitID = config._androidRewardedVideoAdUnitID =
            config._androidBannerAdUnitID = c.defaultId;
        EXPECT_EQ(config.InterstitialAdUnitIds(), c.fullScreen) << "'" << c.fast << "'";
        EXPECT_EQ(config.RewardedVideoAdUnitIds(), c.fullScreen) << "'" << c.fast << "'";
        EXPECT_EQ(config.BannerAdUnitIds(), c.banner) << "'" << c.fast << "'";
        EXPECT_EQ(config.UseInterstitialRevenueOptimization(), c.optimised);
        EXPECT_EQ(config.UseRewardedVideoRevenueOptimization(), c.optimised);
        EXPECT_EQ(config.UseFastBanner(), c.optimised);
    }
    QuorvaleGames::AdhavenModule::ApplovinMediationServiceConfig config;
    // Zero and a negative number both mean off. The first interstitial timeout is not touched and
    // must be on by default.
    config._androidInterstitialForceSwitchInterval = 0;
    config._androidFirstRewardedVideoTimeout = -1;
    EXPECT_FALSE(config.InterstitialForceSwitchEnabled());
    EXPECT_FALSE(config.UseFirstRewardedVideoTimeout());
    EXPECT_TRUE(config.UseFirstInterstitialTimeout());
    EXPECT_FALSE(config.ApplicationID().empty());  // the build's key
}

}  // namespace
}  // namespace adapter_test
