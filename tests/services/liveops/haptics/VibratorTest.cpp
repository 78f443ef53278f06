// The haptics module: its start, and taps played only while haptics are enabled.
#include <vector>

#include <gtest/gtest.h>

#include "services/ServicesTest.h"
#include "services/liveops/haptics/HapticsOutput.h"
#include "services/liveops/haptics/Vibrator.h"

namespace services_test {
namespace {

using namespace QuorvaleGames::VibrationModule;
using Played = HapticsOutput::Played;

class VibratorTest : public ServicesTest {};

TEST_F(VibratorTest, EnabledHapticsPlayEveryCall) {
    LaunchServices(true);
    EXPECT_EQ(*Start<Vibrator>(), InitializationResult::Initialized);

    Vibrator::Vibrate(VibrationType::Heavy);
    Vibrator::VibratePreset(VibrationPreset::Error);
    Vibrator::Vibrate(VibrationType::Soft);
    const std::vector<Played> expected = {{VibrationType::Heavy, std::nullopt},
                                          {std::nullopt, VibrationPreset::Error},
                                          {VibrationType::Soft, std::nullopt}};
    EXPECT_EQ(HapticsOutput::PlayedSoFar(), expected);
    EXPECT_TRUE(Has("Vibrator", "Vibrated: Heavy"));
    EXPECT_TRUE(Has("Vibrator", "Vibration preset: Error"));
}

TEST_F(VibratorTest, DisabledHapticsFailTheStartAndPlayNothingUntilEnabledForTheRun) {
    vibratorConfig->enabled = false;
    LaunchServices(true);
    EXPECT_EQ(*Start<Vibrator>(), InitializationResult::FailedToInitialize);
    EXPECT_TRUE(Has("Vibrator", "Vibrator is not enabled!"));

    Vibrator::Vibrate(VibrationType::Medium);
    Vibrator::VibratePreset(VibrationPreset::Success);
    EXPECT_TRUE(HapticsOutput::PlayedSoFar().empty());

    // Switching on for the run does not touch the configuration.
    Vibrator::SetEnabled(true);
    Vibrator::VibratePreset(VibrationPreset::Success);
    EXPECT_EQ(HapticsOutput::PlayedSoFar(),
              (std::vector<Played>{{std::nullopt, VibrationPreset::Success}}));
    EXPECT_FALSE(vibratorConfig->enabled);
}

}  // namespace
}  // namespace services_test
