// The required-update gate: waits for remote settings, then compares the
// application's version with the configured minimum.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/ServicesTest.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "services/liveops/update/Gatewarden.h"

namespace services_test {
namespace {

using QuorvaleGames::GatewardenModule::Gatewarden;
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
        bool reports;
    };
    const std::vector<Case> cases = {
        {"1.3.0", "1.2.9", true, false},  // older, forced: the start never ends
        {"1.2.0", "1.2", true, false},    // a missing part counts lower
        {"1.3.0", "1.2.9", false, true},  // older, optional
        {"1.2", "1.2.0", true, true},       {"1.2.9", "1.2.9", true, true},
        {"1.2.9", "1.10.0", true, true},  // parts compare as numbers
        {"", "1.0.0", true, true},          {"latest", "1.0.0", true, true},
        {"9", "1.0.0", true, true},  // one part is no version
        {"9.1.1.1.1", "1.0.0", true, true}, {"9.-1", "1.0.0", true, true},
        {"9.0", "beta", true, true},  // the application's version must parse too
    };
    bool launched = false;
    for (const auto& c : cases) {
        const std::string name = c.minimum + " vs " + c.application;
        if (launched) Quit();
        logs.Clear();
        SetDeviceProfile(R"({"version": ")" + c.application + R"("})");
        gatewardenConfig->minimumVersion = c.minimum;
        gatewardenConfig->forceUpdate = c.forceUpdate;
        LaunchServices(false);
        launched = true;
        Start<Skyvane>();  // answered (failed: no provider)

        const auto answer = Start<Gatewarden>();
        StepSeconds(2);
        if (c.reports) {
            EXPECT_EQ(*answer, InitializationResult::Initialized) << name;
        } else {
            EXPECT_FALSE(answer->has_value()) << name;
            EXPECT_TRUE(Has("Gatewarden", "the update is forced: the start will not finish"))
                << name;
        }
        const bool optionalUpdate = !c.forceUpdate;
        EXPECT_EQ(Has("Gatewarden", "the optional update is skipped"), optionalUpdate) << name;
    }
}

}  // namespace
}  // namespace services_test
