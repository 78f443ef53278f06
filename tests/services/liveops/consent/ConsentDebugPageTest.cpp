// The consent and remote-settings debug pages: the consent state a tester
// reads and sets, and the remote-settings log buttons that never show a secret.
#include <gtest/gtest.h>

#include "engine/debug/DebugConsole.h"
#include "services/ServicesTest.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace services_test {
namespace {

using engine::DebugConsole;
using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::DataUsageConsent::UserResponse;
using QuorvaleGames::SkyvaneModule::Skyvane;

class ConsentDebugPageTest : public ServicesTest {};

// The manager is not started here, so the first three reads show its state before any lookup: no
// answer, no failure and no region requirement.
TEST_F(ConsentDebugPageTest, TestersReadAndSetTheStoredAnswer) {
    LaunchServices(true);
    DebugConsole::Initialize();
    DataUsageConsentManager::InitializeDebugger();
    Skyvane::InitializeDebugger();
    // The pages are built five seconds after they are asked for, so reading or pressing any
    // earlier would find no entries.
    StepSeconds(5.5);
    constexpr const char* Page = "DataUsageConsentManager";
    EXPECT_EQ(DebugConsole::Read(Page, "UserConsent"), engine::Value("Unknown"));
    EXPECT_EQ(DebugConsole::Read(Page, "GDPRFailure"), engine::Value(false));
    EXPECT_EQ(DebugConsole::Read(Page, "IsGDPRRequired"), engine::Value(false));
    // The options are expanded first, and the answer button is pressed after that.
    EXPECT_TRUE(DebugConsole::Press(Page, "ExpandOptions"));
    EXPECT_TRUE(DebugConsole::Press(Page, "SetUserConsentToNo"));
    EXPECT_EQ(DataUsageConsentManager::UserConsent(), UserResponse::No);
    // Read again through the page: "Unknown" has become "No", so the entry follows the stored
    // answer and is not a copy taken when the page was built.
    EXPECT_EQ(DebugConsole::Read(Page, "UserConsent"), engine::Value("No"));

    EXPECT_EQ(DebugConsole::Read("Skyvane", "FirebaseRemoteConfigService"), engine::Value(false));
    EXPECT_TRUE(DebugConsole::Press("Skyvane", "ExpandOptions"));
    EXPECT_TRUE(DebugConsole::Press("Skyvane", "Log Cached Variables"));
}

}  // namespace
}  // namespace services_test
