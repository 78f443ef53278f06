#pragma once
// The small platform layers under the haptics module. On Android they drive
// the vibrator service and the player view's haptic feedback (the
// AndroidVibrator stand-in here); each call answers whether a request was
// handed to the platform, so the module can fall back to the next way of
// tapping. On iOS every call ends in the empty TapticEngine layer. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "services/liveops/haptics/VibrationTypes.h"

namespace QuorvaleGames::VibrationModule {

/// Android support values: the API level and the vibrator's capabilities.
class CommonClasses {
public:
    [[nodiscard]] static int SDKVersion();
    [[nodiscard]] static bool HasVibrator();
    /// False below API level 26 or without a vibrator.
    [[nodiscard]] static bool HasAmplitudeControl();
    [[nodiscard]] static bool SupportVibrationEffect() { return SDKVersion() >= 26; }
    [[nodiscard]] static bool SupportPredefinedEffect() { return SDKVersion() >= 29; }
    [[nodiscard]] static bool SupportVibrationCompositionEffect() { return SDKVersion() >= 30; }
    [[nodiscard]] static bool SupportOverrideGlobalSetting() { return SDKVersion() <= 32; }
};

/// The platform's VibrationEffect factories, each followed by "vibrate".
class VibrationEffect {
public:
    static constexpr int DEFAULT_AMPLITUDE = -1;

    /// False below API level 26 or without a vibrator; else makes the effect
    /// with `function`, vibrates it and answers true.
    static bool VibrateInternal(const char* function, std::vector<std::int64_t> args);
    /// False below API level 29; else what the platform answered.
    static bool VibratePredefined(VibrationEffectConstants effectId);
    /// Throws engine::ArgumentException ("amplitude") outside -1..255; falls
    /// back to the legacy call when no effect could be handed over.
    static bool VibrateOneShot(std::int64_t milliseconds, int amplitude);
    static bool VibrateWaveform(const std::vector<std::int64_t>& timings, int repeat);
    static bool VibrateWaveform(const std::vector<std::int64_t>& timings,
                                const std::vector<int>& amplitudes, int repeat);
    static void Cancel();
    [[nodiscard]] static bool CanVibrate() { return CommonClasses::HasVibrator(); }
};

/// The vibrator calls from before VibrationEffect.
class LegacyVibration {
public:
    static bool VibrateInternal(std::int64_t milliseconds);
    static bool VibrateInternal(const std::vector<std::int64_t>& pattern, int repeat);
};

/// Haptic feedback performed on the player view.
class HapticFeedback {
public:
    /// True once handed over; false after a platform exception, which is logged.
    static bool Feedback(HapticFeedbackConstants key);
};

/// Composed primitive effects (API level 30+).
class VibrationEffectComposition {
public:
    enum class VibrationEffectCompositionConstants {
        PRIMITIVE_CLICK = 1,
        PRIMITIVE_THUD = 2,
        PRIMITIVE_SPIN = 3,
        PRIMITIVE_QUICK_RISE = 4,
        PRIMITIVE_SLOW_RISE = 5,
        PRIMITIVE_QUICK_FALL = 6,
        PRIMITIVE_TICK = 7,
        PRIMITIVE_LOW_TICK = 8
    };
    struct CompositeVibration {
        VibrationEffectCompositionConstants PrimitiveID =
            VibrationEffectCompositionConstants::PRIMITIVE_CLICK;
        std::optional<float> scale;
        std::optional<int> delay;  ///< milliseconds; dropped without a scale
    };
    static void VibrateComposite(const std::vector<CompositeVibration>& compositeVibrations);
};

/// The iOS taptic engine: nothing on this build's devices.
class TapticEngine {
public:
    static void Impact(ImpactFeedback) {}
    static void Notify(NotificationFeedback) {}
    [[nodiscard]] static bool CanVibrate() { return false; }
};

}  // namespace QuorvaleGames::VibrationModule
