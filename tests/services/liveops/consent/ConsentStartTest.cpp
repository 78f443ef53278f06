// The starts ahead of remote settings and the notifications start: consent
// with and without the in-game privacy popup, the popup's time-out context,
// and the notification permission read from the device.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "foundation/localisation/Linguara.h"
#include "foundation/runtime/TimeoutManager.h"
#include "services/ServicesTest.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/notifications/Pingley.h"
#include "services/liveops/privacy/PrivacyPolicy.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace services_test {
namespace {

using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::PingleyModule::Pingley;
using QuorvaleGames::PrivacyPolicyPopup::PrivacyPolicy;
using QuorvaleGames::Rigwright::TimeoutManager;
using QuorvaleGames::SkyvaneModule::Skyvane;

class ConsentStartTest : public ServicesTest {
protected:
    /// An answer is stored and the platform does not ask; the lookup finds nothing.
    void LaunchAnswered() {
        consentConfig->GoogleLookupHost = "file:///nonexistent-lookup";
        SetDeviceProfile(R"({"sdk": {"consent": {"mustCollect": false}}})");
        LaunchServices(true);
        engine::Preferences::SetInt("userConsent", 1);
    }
    /// Starts consent and steps until it has answered.
    Answer StartConsent() {
        auto answer = Start<DataUsageConsentManager>();
        StepSeconds(0.5);
        return answer;
    }
};

TEST_F(ConsentStartTest, WithoutInGamePopupConsentLeavesThePrivacyModuleAlone) {
    LaunchAnswered();
    EXPECT_EQ(*StartConsent(), InitializationResult::FailedToInitialize);
    EXPECT_FALSE(PrivacyPolicy::Instance().Ready());
    EXPECT_FALSE(Has("PrivacyPolicy", "Initializing..."));
    EXPECT_TRUE(Has("DataUsageConsentManager", "GDPR fetching failed. Reason: Request error - "));
}

TEST_F(ConsentStartTest, InGamePopupIsAwaitedWhateverItAnswers) {
    consentConfig->InGamePopUp = true;
    privacyConfig->requestTimeout = 4;
    LaunchAnswered();
    EXPECT_TRUE(StartConsent()->has_value());
    EXPECT_TRUE(PrivacyPolicy::Instance().Ready());
    const auto context = TimeoutManager::Instance()->Context(PrivacyPolicy::TimeoutContext);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->ListenerCount(), 0u);  // the routine ended and stopped listening
    StepSeconds(5);                           // the time-out running out later changes nothing
    EXPECT_TRUE(PrivacyPolicy::Instance().Ready());

    // Offline the popup fails (it needs the network); consent goes on.
    Quit();
    SetDeviceProfile(R"({"reachability": 0})");
    LaunchServices(true);
    engine::Preferences::SetInt("userConsent", 1);
    EXPECT_EQ(*StartConsent(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(PrivacyPolicy::Instance().State().Value(), InitializationResult::FailedToInitialize);
}

TEST_F(ConsentStartTest, OfflinePrivacyTextsFallBackToTheWarnings) {
    privacyConfig->workOffline = true;
    privacyConfig->termsAndConditions = "Packaged terms";
    LaunchServices(true);
    EXPECT_EQ(*Start<PrivacyPolicy>(), InitializationResult::Initialized);
    EXPECT_TRUE(Has("PrivacyPolicy", "Using Offline mode"));
    EXPECT_EQ(privacyConfig->privacyPolicyText.rfind("WARNING: YOU ARE IN OFFLINE MODE AND \n NO "
                                                     "PRIVACY POLICY TEXT FOUND IN CONFIG",
                                                     0),
              0u);
    EXPECT_EQ(privacyConfig->termsAndConditions, "Packaged terms");
}

TEST_F(ConsentStartTest, NotificationsFollowTheDevicePermission) {
    struct Case {
        std::string permission;  // empty: not in the profile
        InitializationResult result;
    };
    const std::vector<Case> cases = {
        {"", InitializationResult::Initialized},
        {"\"Allowed\"", InitializationResult::Initialized},
        {"\"NotRequested\"", InitializationResult::Initialized},
        {"\"RequestPending\"", InitializationResult::Initialized},
        {"\"Denied\"", InitializationResult::FailedToInitialize},
        {"\"DeniedDontAskAgain\"", InitializationResult::FailedToInitialize},
        {"\"NotificationsBlockedForApp\"", InitializationResult::FailedToInitialize},
        {"7", InitializationResult::Initialized},  // unreadable: default, with a warning
    };
    bool launched = false;
    for (const auto& c : cases) {
        if (launched) Quit();
        logs.Clear();
        SetDeviceProfile(c.permission.empty() ? std::string("{}")
                                              : R"({"sdk": {"notifications": {"permission": )" +
                                                    c.permission + "}}}");
        LaunchServices(false);
        launched = true;
        const auto answer = Start<Pingley>();
        EXPECT_TRUE(Has("Pingley",
                        "Skyvane is required for Pingley. Will continue after Skyvane "
                        "initialization"))
            << c.permission;
        EXPECT_FALSE(answer->has_value()) << c.permission;
        Start<Skyvane>();
        Step(5);  // a system request stays pending for a few frames; the player allows
        EXPECT_EQ(*answer, c.result) << c.permission;
    }
    EXPECT_TRUE(logs.Contains("sdk.notifications.permission has the wrong type"));
}

}  // namespace
}  // namespace services_test
