// The haptics module: its start, the enabled switch, the Android fall-back
// chain by API level and capability, presets and sequences on the timing
// service, and the platforms that play nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "platform/haptics/AndroidVibrator.h"
#include "services/ServicesTest.h"
#include "services/liveops/haptics/AndroidHaptics.h"
#include "services/liveops/haptics/Vibrator.h"

namespace services_test {
namespace {

using namespace QuorvaleGames::VibrationModule;
using Call = platform::AndroidVibrator::Call;
using Calls = std::vector<Call>;

// The tests read the calls recorded by the Android vibrator. A tap through an effect leaves two
// entries, the create call and "vibrate", while a view haptic leaves one, and the expected counts
// below rest on that.
class VibratorTest : public ServicesTest {
protected:
    void LaunchOn(const std::string& haptics, const std::string& platform = "Android") {
        // The haptics text is inserted as raw JSON, so it must be a complete object such as
        // {"apiLevel": 33}; the platform is a bare name that gets its quotes here.
        SetDeviceProfile(R"({"platform": ")" + platform + R"(", "sdk": {"haptics": )" + haptics +
                         "}}");
        LaunchServices(true);
    }
    static const Calls& Played() { return platform::AndroidVibrator::Calls(); }
};

TEST_F(VibratorTest, AndroidFallBackChainFollowsTheApiLevelAndTheVibrator) {
    struct Case {
        const char* device;
        VibrationType type;
        Calls expected;
    };
    const std::vector<Case> cases = {
        // Predefined effects from API level 29: the click, nothing else.
        {R"({"apiLevel": 29})",
         VibrationType::Medium,
         {{"createPredefined", {0}}, {"vibrate", {}}}},
        {R"({"apiLevel": 31})", VibrationType::Heavy, {{"createPredefined", {5}}, {"vibrate", {}}}},
        // Below it, the view haptic with the ignore-global-setting flag.
        {R"({"apiLevel": 28})", VibrationType::Light, {{"performHapticFeedback", {0, 2}}}},
        // API level 33 and above takes no flag.
        {R"({"apiLevel": 33, "hasVibrator": false})",
         VibrationType::Soft,
         {{"performHapticFeedback", {0}}}},
        // A failing view haptic falls back to one 150 ms one-shot, full
        // amplitude without amplitude control.
        {R"({"apiLevel": 28, "hapticFeedbackThrows": true, "hasAmplitudeControl": false})",
         VibrationType::Rigid,
         {{"createOneShot", {150, 255}}, {"vibrate", {}}}},
        {R"({"apiLevel": 25, "hapticFeedbackThrows": true})",
         VibrationType::Selection,
         {{"vibrate", {150}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        LaunchOn(c.device);
        Vibrator::Vibrate(c.type);
        // The whole list is compared, so an extra call fails the row as surely as a missing one,
        // and each launch has to begin with an empty list. At API level 25 the one-shot has no
        // create call, just "vibrate" with the duration.
        EXPECT_EQ(Played(), c.expected);
        Quit();
    }
}

TEST_F(VibratorTest, FailingViewHapticIsLoggedBeforeTheOneShot) {
    LaunchOn(R"({"apiLevel": 28, "hapticFeedbackThrows": true})");
    Vibrator::Vibrate(VibrationType::Light);
    EXPECT_TRUE(Has("Vibrator", "Error occurred while calling \"performHapticFeedback\""));
    // The amplitude is -1, the platform's default, because this profile does not deny amplitude
    // control; the row in the table above that denies it gets 255. The view haptic that threw
    // leaves no entry.
    EXPECT_EQ(Played(), (Calls{{"createOneShot", {150, -1}}, {"vibrate", {}}}));
}

TEST_F(VibratorTest, PredefinedEffectAnswersWhatThePlatformTook) {
    LaunchOn(R"({"apiLevel": 30, "hasVibrator": false})");
    EXPECT_FALSE(VibrationEffect::VibratePredefined(VibrationEffectConstants::EFFECT_CLICK));
    // So a tap goes on to the view haptic instead of ending silently.
    Vibrator::Vibrate(VibrationType::Medium);
    // A single entry shows that the refused predefined effect recorded nothing, neither in the
    // direct call nor in the tap.
    EXPECT_EQ(Played(), (Calls{{"performHapticFeedback", {1, 2}}}));
    Quit();

    LaunchOn(R"({"apiLevel": 30})");
    EXPECT_TRUE(VibrationEffect::VibratePredefined(VibrationEffectConstants::EFFECT_TICK));
}

TEST_F(VibratorTest, OneShotRefusesAnAmplitudeOutsideThePlatformRange) {
    LaunchOn(R"({"apiLevel": 33})");
    // 255 is the highest amplitude accepted, and -2 lies just below the default of -1. Both
    // refusals happen before the platform is reached, since the list later holds the accepted call
    // alone.
    EXPECT_THROW(VibrationEffect::VibrateOneShot(100, 256), engine::ArgumentException);
    EXPECT_THROW(VibrationEffect::VibrateOneShot(100, -2), engine::ArgumentException);
    EXPECT_TRUE(VibrationEffect::VibrateOneShot(100, 255));
    EXPECT_EQ(Played(), (Calls{{"createOneShot", {100, 255}}, {"vibrate", {}}}));
}

TEST_F(VibratorTest, PresetsPlayTheirTapsAtTheSumOfTheDelays) {
    LaunchOn(R"({"apiLevel": 33})");
    Vibrator::VibratePreset(VibrationPreset::Error);
    // Half a second outlasts the last tap, which is due 0.30 s after the first.
    StepSeconds(0.5);
    std::vector<float> heavyAt;
    for (const auto& call : Played())
        if (call.method == "createPredefined") {
            EXPECT_EQ(call.args, (std::vector<std::int64_t>{5}));
            heavyAt.push_back(static_cast<float>(call.at));
        }
    ASSERT_EQ(heavyAt.size(), 3u);
    // Times are measured from the first tap, so the moment the preset began does not matter.
    // Delays add up: 0.15, then 0.15 + 0.15 = 0.30, with 0.02 s allowed for the frame steps.
    EXPECT_NEAR(heavyAt[1] - heavyAt[0], 0.15, 0.02);
    EXPECT_NEAR(heavyAt[2] - heavyAt[0], 0.30, 0.02);
}

TEST_F(VibratorTest, SequenceStepsCheckTheSwitchWhenTheyPlay) {
    LaunchOn(R"({"apiLevel": 33})");
    Vibrator::VibrateSequence({{VibrationType::Light, -1}, {VibrationType::Heavy, 0.5F}});
    Step(2);
    // -1 + 0.5 is still negative: both play at once.
    EXPECT_EQ(Played().size(), 4u);

    Vibrator::VibrateSequence({{VibrationType::Light, 0}, {VibrationType::Heavy, 0.2F}});
    // These frames must play the Light step yet end before 0.2 s, or the Heavy step would sound
    // before the switch goes off.
    Step(2);
    Vibrator::SetEnabled(false);
    StepSeconds(0.5);
    // Four entries from the first sequence plus two for Light make 6; a Heavy tap would have made
    // it 8.
    EXPECT_EQ(Played().size(), 6u);  // the Heavy step found haptics off
}

TEST_F(VibratorTest, IosPlaysNothingAndOtherPlatformsOnlyLog) {
    LaunchOn("{}", "IPhonePlayer");
    Vibrator::Vibrate(VibrationType::Heavy);
    Vibrator::VibratePreset(VibrationPreset::Success);
    // Time passes so that a delayed tap of the preset would have shown up before the list is
    // checked.
    StepSeconds(0.5);
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(Vibrator::CanVibrate());
    Quit();

    LaunchOn("{}", "LinuxPlayer");
    Vibrator::Vibrate(VibrationType::Heavy);
    Vibrator::VibratePreset(VibrationPreset::Error);
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(Has("Vibrator", "Vibrated: Heavy"));
    // The preset is logged as a whole at the call, with no frame stepped in between.
    EXPECT_TRUE(Has("Vibrator", "Vibration preset: Error"));
}

TEST_F(VibratorTest, DisabledHapticsFailTheStartAndPlayNothingUntilEnabledForTheRun) {
    vibratorConfig->enabled = false;
    LaunchOn(R"({"apiLevel": 33})");
    EXPECT_EQ(*Start<Vibrator>(), InitializationResult::FailedToInitialize);
    EXPECT_TRUE(Has("Vibrator", "Vibrator is not enabled!"));

    Vibrator::Vibrate(VibrationType::Medium);
    Vibrator::VibratePreset(VibrationPreset::Success);
    StepSeconds(0.5);
    EXPECT_TRUE(Played().empty());

    // Switching on for the run does not touch the configuration.
    Vibrator::SetEnabled(true);
    // The tap plays although the start failed, so the run-time switch decides and not the start's
    // result. Two entries are one tap: those refused earlier were not kept for later.
    Vibrator::Vibrate(VibrationType::Medium);
    EXPECT_EQ(Played().size(), 2u);
    EXPECT_FALSE(vibratorConfig->enabled);
}

}  // namespace
}  // namespace services_test
