/*
 * Passes haptic requests to the platform vibrator once the API level and hardware allow them. An
 * effect is built with CreateEffect and played by a VibrateEffect call that takes no argument, so
 * the two must follow each other in that order. A true result tells the caller to stop and false
 * to try its next way. One-shot and timing-only waveform requests take that next step themselves,
 * through the legacy calls.
 */
#include "services/liveops/haptics/AndroidHaptics.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Exceptions.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/Logger.h"
#include "platform/haptics/AndroidVibrator.h"

namespace QuorvaleGames::VibrationModule {

using platform::AndroidVibrator;

int CommonClasses::SDKVersion() {
    return AndroidVibrator::Device().apiLevel;
}

bool CommonClasses::HasVibrator() {
    return AndroidVibrator::HasVibrator();
}

bool CommonClasses::HasAmplitudeControl() {
    // The checks short-circuit, so the platform is asked about amplitude only at API level 26 or
    // above and with a vibrator present.
    return SupportVibrationEffect() && HasVibrator() && AndroidVibrator::HasAmplitudeControl();
}

bool VibrationEffect::VibrateInternal(const char* function, std::vector<std::int64_t> args) {
    if (!CommonClasses::SupportVibrationEffect() || !CommonClasses::HasVibrator()) return false;
    AndroidVibrator::CreateEffect(function, std::move(args));
    AndroidVibrator::VibrateEffect();
    return true;
}

bool VibrationEffect::VibratePredefined(VibrationEffectConstants effectId) {
    if (!CommonClasses::SupportPredefinedEffect()) return false;
    // What the platform answered: a device without a vibrator takes nothing,
    // so the caller's fallback chain goes on.
    return VibrateInternal("createPredefined", {static_cast<std::int64_t>(effectId)});
}

namespace {

// The lower bound of -1 lets DEFAULT_AMPLITUDE through; -2 and 256 both throw.
void CheckAmplitude(int amplitude) {
    if (amplitude < -1 || amplitude > 255)
        throw engine::ArgumentException(
            "amplitude must be between -1 and 255 (Parameter 'amplitude')");
}

}  // namespace

bool VibrationEffect::VibrateOneShot(std::int64_t milliseconds, int amplitude) {
    // Runs before any capability check, so a bad amplitude throws even on a device that would not
    // use the value.
    CheckAmplitude(amplitude);
    // Without amplitude control the caller's value is replaced: 80 is sent as 255, and so is -1.
    const int sent = CommonClasses::HasAmplitudeControl() ? amplitude : 255;
    if (VibrateInternal("createOneShot", {milliseconds, sent})) return true;
    return LegacyVibration::VibrateInternal(milliseconds);
}

bool VibrationEffect::VibrateWaveform(const std::vector<std::int64_t>& timings, int repeat) {
    // Works on a copy because the legacy fallback below still needs the plain timings. The repeat
    // index goes last: {0, 100, 50} with repeat -1 becomes {0, 100, 50, -1}.
    auto args = timings;
    args.push_back(repeat);
    if (VibrateInternal("createWaveform", std::move(args))) return true;
    return LegacyVibration::VibrateInternal(timings, repeat);
}

bool VibrationEffect::VibrateWaveform(const std::vector<std::int64_t>& timings,
                                      const std::vector<int>& amplitudes, int repeat) {
    // Without amplitude control the amplitudes are dropped before they are checked, and only the
    // timings play.
    if (!CommonClasses::HasAmplitudeControl()) return VibrateWaveform(timings, repeat);
    std::for_each(amplitudes.begin(), amplitudes.end(), CheckAmplitude);
    // One flat list carries all three parts in order: timings {50, 100}, amplitudes {80, 200} and
    // repeat -1 become {50, 100, 80, 200, -1}.
    auto args = timings;
    args.insert(args.end(), amplitudes.begin(), amplitudes.end());
    args.push_back(repeat);
    // Needs no legacy fallback: HasAmplitudeControl has already established the API level and the
    // vibrator, the two things this call can refuse for.
    return VibrateInternal("createWaveform", std::move(args));
}

void VibrationEffect::Cancel() {
    AndroidVibrator::Cancel();
}

bool LegacyVibration::VibrateInternal(std::int64_t milliseconds) {
    // There is no API level check here, which is what makes this the way out below level 26.
    if (!CommonClasses::HasVibrator()) return false;
    AndroidVibrator::VibrateLegacy(milliseconds);
    return true;
}

bool LegacyVibration::VibrateInternal(const std::vector<std::int64_t>& pattern, int repeat) {
    if (!CommonClasses::HasVibrator()) return false;
    AndroidVibrator::VibrateLegacyPattern(pattern, repeat);
    return true;
}

bool HapticFeedback::Feedback(HapticFeedbackConstants key) {
    // 2: the platform's flag to ignore the global haptics setting, which
    // API level 33 no longer honours.
    const std::vector<std::int64_t> flags = CommonClasses::SDKVersion() >= 33
                                                ? std::vector<std::int64_t>{}
                                                : std::vector<std::int64_t>{2};
    // A platform exception stops here and becomes false, so the caller can go on to its next
    // fallback.
    try {
        AndroidVibrator::PerformHapticFeedback(static_cast<int>(key), flags);
        return true;
    } catch (const std::exception& e) {
        Utilities::LogManager::GetLogger("Vibrator")
            .Error("Error occurred while calling \"performHapticFeedback\"", e);
        return false;
    }
}

void VibrationEffectComposition::VibrateComposite(
    const std::vector<CompositeVibration>& compositeVibrations) {
    if (!CommonClasses::SupportVibrationCompositionEffect()) return;
    AndroidVibrator::CreateEffect("startComposition", {});
    for (const auto& item : compositeVibrations) {
        std::vector<std::int64_t> args{static_cast<std::int64_t>(item.PrimitiveID)};
        // The stand-in records whole numbers: the scale in thousandths.
        if (item.scale) args.push_back(static_cast<std::int64_t>(*item.scale * 1000));
        // Arguments are positional (primitive, scale, delay), so a delay without a scale would
        // land in the scale's place. PRIMITIVE_TICK with scale 0.5 and delay 100 gives {7, 500,
        // 100}.
        if (item.scale && item.delay) args.push_back(*item.delay);
        AndroidVibrator::CreateEffect("addPrimitive", std::move(args));
    }
    // Closes the composition opened by "startComposition"; the primitives must be added between
    // the two, and the vibration comes last.
    AndroidVibrator::CreateEffect("compose", {});
    AndroidVibrator::VibrateEffect();
}

}  // namespace QuorvaleGames::VibrationModule
