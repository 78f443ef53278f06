/*
 * Checks that vibration requests reach whichever output callbacks are attached, and that they stop
 * at the player's setting or at an empty output. The fixture launches the game, then swaps in two
 * lambdas that append a readable line to one shared list, so a test can compare both the calls and
 * their order.
 */
#include "game/combat/feedback/VibrationManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Enum.h"
#include "game/flow/level/PlayerData.h"
#include "support/EngineTest.h"

namespace {

using Managers::VibrationManager;
using Preset = VibrationManager::VibrationPreset;
using Type = VibrationManager::VibrationType;

class VibrationManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        VibrationManager::SetOutput(
            {[this](Type t) { played.push_back("tap " + engine::EnumToString(t)); },
             [this](Preset p) { played.push_back("preset " + engine::EnumToString(p)); }});
    }
    void RequestBoth() {
        VibrationManager::Haptic(Type::Rigid);
        VibrationManager::VibrateHigh(Preset::Success);
    }
    std::vector<std::string> played;
};

TEST_F(VibrationManagerTest, RequestsReachTheHapticsModuleOnlyWithVibrationOn) {
    RequestBoth();  // on by default
    EXPECT_EQ(played, (std::vector<std::string>{"tap Rigid", "preset Success"}));

    played.clear();
    PlayerData::SetVibrationEnabled(false);
    RequestBoth();
    EXPECT_TRUE(played.empty());
}

TEST_F(VibrationManagerTest, WithoutAHapticsModuleRequestsAreDroppedWithOneWarning) {
    // An empty output replaces the recording lambdas. Four requests follow but the log holds one
    // line, so the warning is not repeated per request.
    VibrationManager::SetOutput({});
    RequestBoth();
    RequestBoth();
    EXPECT_EQ(logs.Count("No haptics module is attached"), 1);
    EXPECT_TRUE(played.empty());
}

}  // namespace
