// The remote-settings module: registration of configurations and providers,
// and a start that needs a provider and waits for consent first.
#include <memory>

#include <gtest/gtest.h>

#include "services/ServicesTest.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/FirebaseRemoteConfigService.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "services/liveops/update/GatewardenConfig.h"

namespace services_test {
namespace {

using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::SkyvaneModule::FirebaseRemoteConfigService;
using QuorvaleGames::SkyvaneModule::Skyvane;

// Checks the module's two lists, configurations and providers, and the conditions its start
// depends on. LaunchServices(true) brings two providers with it and LaunchServices(false) none,
// which decides whether a start can succeed. With providers, the start waits first for consent and
// then for both of them, and only then gives its single answer.
class SkyvaneTest : public ServicesTest {};

TEST_F(SkyvaneTest, RegisterConfigRefusesNullAndListsEachAssetOnce) {
    LaunchServices(false);
    auto first = std::make_shared<QuorvaleGames::GatewardenModule::GatewardenConfig>();
    auto second = std::make_shared<QuorvaleGames::GatewardenModule::GatewardenConfig>();

    Skyvane::RegisterConfig(nullptr);
    // The refusal is logged once and the list stays empty, so later readers of the list meet no
    // null entry.
    EXPECT_EQ(CountOf("Skyvane", "You can't register a null object!"), 1);
    EXPECT_TRUE(Skyvane::ConfigList().empty());

    Skyvane::RegisterConfig(first);
    Skyvane::RegisterConfig(second);
    Skyvane::RegisterConfig(first);  // already listed: ignored
    // An assertion, because the two lines below index the list and must not run if it is shorter.
    ASSERT_EQ(Skyvane::ConfigList().size(), 2u);
    EXPECT_EQ(Skyvane::ConfigList()[0], first);
    EXPECT_EQ(Skyvane::ConfigList()[1], second);
}

TEST_F(SkyvaneTest, StartWithoutProviderFailsAtOnce) {
    LaunchServices(false);
    const auto answer = Start<Skyvane>();
    // This compares the optional itself, so a start still pending fails the check instead of
    // reading an empty value.
    EXPECT_EQ(*answer, InitializationResult::FailedToInitialize);
    EXPECT_TRUE(Has("Skyvane", "There is no service registered!"));
}

TEST_F(SkyvaneTest, StartWaitsForConsentThenStartsItsProviders) {
    LaunchServices(true);
    // The providers are listed in the order of registration, which the two index checks rely on.
    ASSERT_EQ(Skyvane::Services().size(), 2u);
    EXPECT_EQ(Skyvane::Services()[0].first, "FirebaseRemoteConfigService");
    EXPECT_EQ(Skyvane::Services()[1].first, "AdmostRemoteConfigService");

    // A second provider under a taken name keeps the first.
    Skyvane::RegisterService("FirebaseRemoteConfigService",
                             FirebaseRemoteConfigService::Instance());
    EXPECT_EQ(Skyvane::Services().size(), 2u);
    EXPECT_TRUE(Has("Skyvane", "FirebaseRemoteConfigService is already added to Skyvane"));

    const auto answer = Start<Skyvane>();
    EXPECT_TRUE(Has("Skyvane",
                    "DataUsageConsentManager is required for Skyvane. Will continue after "
                    "DataUsageConsentManager initialization"));
    // Time passes without a consent answer, and neither the module nor its providers may move on.
    Step(3);
    EXPECT_FALSE(answer->has_value());
    EXPECT_FALSE(FirebaseRemoteConfigService::Instance().Ready());

    // Consent answers (here Initialized); the providers start and the module
    // reports once both have answered.
    StartConsentAndWait();
    // Consent alone doesn't finish the start: the providers have only just begun and answer during
    // the 1.5 seconds below.
    EXPECT_FALSE(answer->has_value());
    StepSeconds(1.5);
    EXPECT_EQ(*answer, InitializationResult::Initialized);
    EXPECT_TRUE(FirebaseRemoteConfigService::Instance().Ready());
    EXPECT_TRUE(Has("Skyvane", "FirebaseRemoteConfigService; Status: Initialized"));
    EXPECT_TRUE(Has("Skyvane", "AdmostRemoteConfigService; Status: Initialized"));
    // The counter rises with each answer, so "2/2" appears once, whichever provider comes last.
    EXPECT_EQ(CountOf("Skyvane", "Initialized service 2/2"), 1);
}

}  // namespace
}  // namespace services_test
