// The social and second ad platform bridges: they start their SDKs only once
// consent has answered, with the stored answer and the detected region, and
// report on the main thread; facebokInit keeps the game's pause.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "platform/adplatform/AdPlatformSdk.h"
#include "platform/social/SocialSdk.h"
#include "services/ServicesTest.h"
#include "services/liveops/bridges/ConsentGatedBridges.h"
#include "services/liveops/consent/ConsentPromptViews.h"
#include "services/liveops/consent/DataUsageConsentManager.h"

namespace services_test {
namespace {

using QuorvaleGames::Rigwright::AdmostConfig;
using QuorvaleGames::Rigwright::facebokInit;
using QuorvaleGames::Rigwright::FacebookConfig;
using QuorvaleGames::Rigwright::QVAdmostBridge;
using QuorvaleGames::Rigwright::QVFacebookBridge;

// Launches the two bridges with a chosen region lookup, stored consent and application id, leaving
// consent itself unstarted so that a test can look at the waiting state first.
class ConsentGatedBridgesTest : public ServicesTest {
protected:
    // An empty `lookup` selects the local test reply, which lies outside the consent region; other
    // text replaces the host as it stands. `storedConsent` is the saved answer: 0 unanswered, 1
    // yes, 2 no.
    void LaunchBridges(const std::string& lookup, int storedConsent) {
        std::string host = "file://" + TestData("consent/lookup").string();
        if (!lookup.empty()) host = lookup;
        consentConfig->GoogleLookupHost = host;
        // The lookup host is set before this launch, while the two SDK configs and the stored
        // answer go in after it and before the bridges are injected.
        LaunchServices(false);
        engine::Resources::Add("Config/FacebookConfig", std::make_shared<FacebookConfig>());
        auto admost = std::make_shared<AdmostConfig>();
        admost->AndroidAppId = appId;
        engine::Resources::Add("Config/AdmostConfig", admost);
        engine::Preferences::SetInt("userConsent", storedConsent);
        QVFacebookBridge::Inject();
        QVAdmostBridge::Inject();
    }
    // Copied into the config by LaunchBridges, so a test that needs another id must change it
    // before that call.
    std::string appId = "app-1";
};

TEST_F(ConsentGatedBridgesTest, TheSdksStartAfterConsentWithItsAnswerAndRegion) {
    struct Case {
        int consent;
        std::string lookup;  // empty: outside the region
        bool tracking;
        std::string userConsent, gdpr;
    };
    // Stored 1 gives tracking and consent "1"; stored 2 gives neither. Both are outside the
    // region, so gdpr is "0". Stored 0 brings up the prompt, which is answered No, so consent is
    // "0", and the failed lookup makes gdpr "1".
    const std::vector<Case> cases = {
        {1, "", true, "1", "0"},
        {2, "", false, "0", "0"},
        {0, "file:///no-such-lookup", false, "0", "1"},  // a failed lookup counts as the region
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.consent);
        SetDeviceProfile(R"({"sdk": {"consent": {"mustCollect": false}}})");
        LaunchBridges(c.lookup, c.consent);
        EXPECT_TRUE(logs.Contains(
            "DataUsageConsentManager is required for QVFacebookBridge. Will continue after "
            "DataUsageConsentManager initialization"));
        // Time passes with consent still unstarted, so a bridge that did not wait would show up in
        // the call counts.
        StepSeconds(1);
        EXPECT_EQ(platform::SocialSdk::InitCalls(), 0) << "nothing starts before consent";
        EXPECT_EQ(platform::AdPlatformSdk::StartCalls(), 0);

        StartConsentAndWait();
        if (c.consent == 0) {  // the game's own prompt asks first
            auto view =
                engine::FindObjectOfType<QuorvaleGames::DataUsageConsent::DetailedConsentView>();
            // Setting the answer before closing matters: closing ends the wait, and the bridges
            // then read whatever is stored. The OK button would have stored Yes.
            ASSERT_TRUE(view);
            // Answered through the debug page's No, as a tester would: the prompt only offers OK.
            QuorvaleGames::DataUsageConsent::DataUsageConsentManager::SetUserConsent(
                QuorvaleGames::DataUsageConsent::UserResponse::No);
            view->OnClose();
        }
        // Covers the prompt's closing and the SDK answers, which are reported on a later step.
        StepSeconds(1);
        EXPECT_TRUE(QVFacebookBridge::Instance().Ready());
        EXPECT_TRUE(QVAdmostBridge::Instance().Ready());
        EXPECT_EQ(platform::SocialSdk::AdvertiserTrackingEnabled(), c.tracking);
        const auto start = platform::AdPlatformSdk::LastStart();
        // The start is optional and is dereferenced below, so the test ends here if the ad SDK was
        // not started.
        ASSERT_TRUE(start.has_value());
        EXPECT_EQ(start->androidAppId, "app-1");
        EXPECT_EQ(start->userConsent, c.userConsent);
        EXPECT_EQ(start->subjectToGdpr, c.gdpr);
        // These two flags are "0" in all three cases, whatever the consent answer or the region.
        EXPECT_EQ(start->subjectToCcpa, "0");
        EXPECT_EQ(start->userChild, "0");
        EXPECT_TRUE(logs.Contains("Facebook Bridge: Started initializing Facebook."));
        EXPECT_TRUE(logs.Contains("Facebook Bridge: Initialized Facebook in "));
        EXPECT_TRUE(logs.Contains("Admost Bridge: OnInitialized"));
        Quit();
        // Without this, the next case could find its expected lines among those of the launch
        // before it.
        logs.Clear();
    }
}

TEST_F(ConsentGatedBridgesTest, AnEmptyApplicationIdFailsWithoutCallingTheSdk) {
    // Must come before LaunchBridges, which copies the id into the config.
    appId = "";
    SetDeviceProfile(R"({"sdk": {"consent": {"mustCollect": false}}})");
    LaunchBridges("", 1);
    StartConsentAndWait();
    StepSeconds(1);
    EXPECT_TRUE(logs.Contains("Admost Bridge: Application ID is invalid!"));
    // The result is compared directly because Ready() alone could not tell a failed start from one
    // still waiting.
    EXPECT_EQ(QVAdmostBridge::Instance().InitializationResult(),
              InitializationResult::FailedToInitialize);
    EXPECT_EQ(platform::AdPlatformSdk::StartCalls(), 0);
}

TEST_F(ConsentGatedBridgesTest, SdkFailuresAreReportedOnTheMainThread) {
    // One profile breaks both SDKs. With consent stored as 1 no prompt intervenes, so both starts
    // are reached. The ad SDK's own error text has to appear in its log line.
    SetDeviceProfile(R"({"sdk": {"consent": {"mustCollect": false},
        "social": {"initFails": true}, "adplatform": {"initError": "no fill config"}}})");
    LaunchBridges("", 1);
    StartConsentAndWait();
    StepSeconds(1);
    EXPECT_TRUE(
        logs.Contains("Facebook Bridge: OnInitialized: Failed to Initialize the Facebook SDK"));
    EXPECT_TRUE(logs.Contains("Admost Bridge: OnInitialized: no fill config"));
    EXPECT_FALSE(QVFacebookBridge::Instance().Ready());
    EXPECT_FALSE(QVAdmostBridge::Instance().Ready());
}

TEST_F(ConsentGatedBridgesTest, ASceneStartedSdkIsNotStartedAgainAndThePauseIsKept) {
    SetDeviceProfile(R"({"sdk": {"consent": {"mustCollect": false}}})");
    consentConfig->GoogleLookupHost = "file://" + TestData("consent/lookup").string();
    LaunchServices(false);
    auto object = engine::GameObject::Create("FacebookInit");
    // The component starts the SDK from the scene, with no bridge injected and consent not yet
    // started.
    object->AddComponent<facebokInit>();
    StepSeconds(1);
    EXPECT_EQ(platform::SocialSdk::InitCalls(), 1);
    EXPECT_EQ(platform::SocialSdk::Activations(), 1);

    // The game was paused (time scale 0) when the SDK hid and showed it again.
    engine::Time::SetTimeScale(0);
    // Each change is followed by a step so that it takes effect before the next one.
    // HideGame(false) reports the game hidden, HideGame(true) shown again.
    Step();
    platform::SocialSdk::HideGame(false);
    Step();
    platform::SocialSdk::HideGame(true);
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0F) << "showing the game does not un-pause it";
    // The second round uses 0.5, not 1, so that the check tells restoring the earlier scale from
    // simply resetting it: 0.5, then 0 while hidden, then 0.5 again.
    engine::Time::SetTimeScale(0.5F);
    Step();
    platform::SocialSdk::HideGame(false);
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0F);
    platform::SocialSdk::HideGame(true);
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.5F);

    // The bridge finds the SDK started and only activates it.
    engine::Resources::Add("Config/FacebookConfig", std::make_shared<FacebookConfig>());
    // The saved Yes lets consent finish without a prompt, so two steps are enough for the bridge.
    engine::Preferences::SetInt("userConsent", 1);
    QVFacebookBridge::Inject();
    StartConsentAndWait();
    Step(2);
    EXPECT_TRUE(QVFacebookBridge::Instance().Ready());
    EXPECT_EQ(platform::SocialSdk::InitCalls(), 1);
    // Initialisation stays at 1 while activations go from 1 to 2: the scene made the first
    // activation, the bridge the second.
    EXPECT_EQ(platform::SocialSdk::Activations(), 2);
    // The consent answer reaches the SDK even though the bridge did not initialise it.
    EXPECT_EQ(platform::SocialSdk::AdvertiserTrackingEnabled(), true);
}

}  // namespace
}  // namespace services_test
