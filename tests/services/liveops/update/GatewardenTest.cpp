// The required-update gate: waits for remote settings, then compares the
// application's version with the configured minimum; the update popup.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "services/ServicesTest.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "services/liveops/update/Gatewarden.h"
#include "services/liveops/update/UpdateRequiredPopup.h"

namespace services_test {
namespace {

using QuorvaleGames::GatewardenModule::Gatewarden;
using QuorvaleGames::GatewardenModule::UpdateRequiredPopup;
using QuorvaleGames::SkyvaneModule::Skyvane;

class GatewardenTest : public ServicesTest {};

TEST_F(GatewardenTest, WaitsForRemoteSettingsWhateverTheirAnswer) {
    LaunchServices(false);
    const auto answer = Start<Gatewarden>();
    EXPECT_TRUE(Has("Gatewarden",
                    "Skyvane is required for Gatewarden. Will continue after Skyvane "
                    "initialization"));
    Step(3);
    EXPECT_FALSE(answer->has_value());

    // Without a provider remote settings fail; the gate goes on.
    Start<Skyvane>();
    EXPECT_EQ(*answer, InitializationResult::Initialized);
}

TEST_F(GatewardenTest, OnlyAnOlderApplicationMeetsTheUpdate) {
    struct Case {
        std::string minimum;
        std::string application;
        bool forceUpdate;
        bool update;  ///< the popup shows
    };
    const std::vector<Case> cases = {
        {"1.3.0", "1.2.9", true, true},   // older, forced: the start never ends
        {"1.2.0", "1.2", true, true},     // a missing part counts lower
        {"1.3.0", "1.2.9", false, true},  // older, optional: skipping finishes it
        {"1.2", "1.2.0", true, false},       {"1.2.9", "1.2.9", true, false},
        {"1.2.9", "1.10.0", true, false},  // parts compare as numbers
        {"", "1.0.0", true, false},          {"latest", "1.0.0", true, false},
        {"9", "1.0.0", true, false},  // one part is no version
        {"9.1.1.1.1", "1.0.0", true, false}, {"9.-1", "1.0.0", true, false},
        {"9.0", "beta", true, false},  // the application's version must parse too
    };
    bool launched = false;
    for (const auto& c : cases) {
        const std::string name = c.minimum + " vs " + c.application;
        if (launched) Quit();
        logs.Clear();
        SetDeviceProfile(R"({"version": ")" + c.application + R"("})");
        gatewardenConfig->minimumVersion = c.minimum;
        gatewardenConfig->forceUpdate = c.forceUpdate;
        gatewardenConfig->playStoreLink = "https://store.example/scopeline";
        LaunchServices(false);
        launched = true;
        Start<Skyvane>();  // answered (failed: no provider)

        const auto answer = Start<Gatewarden>();
        StepSeconds(2);
        auto popup = engine::FindObjectOfType<UpdateRequiredPopup>();
        if (!c.update) {
            EXPECT_EQ(*answer, InitializationResult::Initialized) << name;
            EXPECT_FALSE(popup) << name;
            continue;
        }
        ASSERT_TRUE(popup) << name;
        EXPECT_FALSE(answer->has_value()) << name;
        EXPECT_EQ(popup->updateButton->gameObject()->activeSelf(), c.forceUpdate) << name;
        EXPECT_EQ(popup->skipVersionButton->gameObject()->activeSelf(), !c.forceUpdate) << name;
        if (c.forceUpdate) {
            popup->updateButton->Press();
            StepSeconds(10);
            EXPECT_FALSE(answer->has_value()) << name << ": a forced update never finishes";
            EXPECT_EQ(engine::Application::lastOpenedURL(), gatewardenConfig->playStoreLink);
            continue;
        }
        popup->updateSoftButton->Press();  // the store opens; the popup stays
        Step();
        EXPECT_FALSE(answer->has_value()) << name;
        EXPECT_TRUE(engine::FindObjectOfType<UpdateRequiredPopup>()) << name;
        popup->skipVersionButton->Press();
        EXPECT_EQ(*answer, InitializationResult::Initialized) << name;
        StepSeconds(0.1);
        EXPECT_TRUE(engine::FindObjectOfType<UpdateRequiredPopup>()) << name;
        StepSeconds(0.1);
        EXPECT_FALSE(engine::FindObjectOfType<UpdateRequiredPopup>())
            << name << ": gone after 0.15 s";
    }
}

}  // namespace
}  // namespace services_test
