/*
 * Routes each haptic request by the platform name read at the time of the call and takes what to
 * play from the configuration's tables. On Android a preset becomes a sequence, a sequence becomes
 * delayed calls to Vibrate, and each of those taps walks the fallbacks in VibrateAndroid. The
 * on/off state lives on the module instance and is read again when a delayed tap fires. The
 * debugger offers buttons for these entry points and for the Android layer beneath them.
 */
#include "services/liveops/haptics/Vibrator.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Enum.h"
#include "engine/core/Timing.h"
#include "foundation/runtime/LogManager.h"
#include "services/liveops/haptics/AndroidHaptics.h"

namespace QuorvaleGames::VibrationModule {
namespace {

enum class HapticsPlatform { Android, IOS, Other };

// Accepts two names for iOS; a name that matches none of the three counts as Other, where requests
// are only logged.
HapticsPlatform CurrentPlatform() {
    const auto name = engine::Application::platform();
    if (name == "Android") return HapticsPlatform::Android;
    if (name == "IPhonePlayer" || name == "iOS") return HapticsPlatform::IOS;
    return HapticsPlatform::Other;
}

}  // namespace

Vibrator::Vibrator() : logger_(&Utilities::LogManager::GetLogger("Vibrator")) {}

void Vibrator::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "Vibrator", [] { Inject(); });
}

void Vibrator::Inject() {
    InitializeOnLoad();
}

void Vibrator::Initialize(Rigwright::ResultSetter setResult) {
    setResult(Rigwright::InitializationResult::Initialized);
}

bool Vibrator::Enabled() {
    auto& self = Instance();
    // An empty optional means "not decided yet", which differs from false. Once SetEnabled or a
    // first read has filled it, the configuration is not consulted again; the false stored for a
    // missing configuration is kept too.
    if (!self.enabled_) {
        const auto config = Config();
        self.enabled_ = config && config->Enabled();
    }
    return *self.enabled_;
}

void Vibrator::SetEnabled(bool enabled) {
    Instance().enabled_ = enabled;
}

bool Vibrator::CanVibrate() {
    return CurrentPlatform() == HapticsPlatform::Android && CommonClasses::HasVibrator();
}

void Vibrator::Vibrate(VibrationType type) {
    if (!Enabled()) return;
    const auto config = Config();
    switch (CurrentPlatform()) {
        case HapticsPlatform::IOS:
            // The configuration can be missing even though Enabled() passed, since
            // SetEnabled(true) works without one; the request then plays nothing.
            if (config) TapticEngine::Impact(config->IOSImpactFeedbacks.at(type));
            return;
        case HapticsPlatform::Android:
            if (config) VibrateAndroid(*config, type);
            return;
        case HapticsPlatform::Other:
            Instance().logger_->Debug("Vibrated: " + engine::EnumToString(type));
            return;
    }
}

// The second table is keyed by effect, not by tap type, so each effect named in the first table
// needs an entry in the second. With the default tables, Medium gives EFFECT_CLICK; below API
// level 29 that is refused and VIRTUAL_KEY feedback is tried; only if that throws does the 150 ms
// one-shot play.
void Vibrator::VibrateAndroid(const VibratorConfig& config, VibrationType type) {
    const auto effect = config.AndroidVibrationEffectFallbacks.at(type);
    if (VibrationEffect::VibratePredefined(effect)) return;
    if (HapticFeedback::Feedback(config.AndroidHapticFeedbackFallbacks.at(effect))) return;
    // The result is ignored because nothing is left to fall back to.
    VibrationEffect::VibrateOneShot(config.DefaultVibrationDuration,
                                    VibrationEffect::DEFAULT_AMPLITUDE);
}

void Vibrator::VibratePreset(VibrationPreset preset) {
    if (!Enabled()) return;
    const auto config = Config();
    switch (CurrentPlatform()) {
        case HapticsPlatform::IOS:
            if (config) TapticEngine::Notify(config->IOSNotificationFeedbacks.at(preset));
            return;
        case HapticsPlatform::Android:
            // Enabled is checked again inside VibrateSequence and once more as each tap fires, so
            // switching haptics off midway silences the remaining taps.
            if (config) VibrateSequence(config->AndroidVibrationPresetFallbacks.at(preset));
            return;
        case HapticsPlatform::Other:
            Instance().logger_->Debug("Vibration preset: " + engine::EnumToString(preset));
            return;
    }
}

void Vibrator::VibrateSequence(const std::vector<VibrationSequence>& sequence) {
    if (!Enabled()) return;
    // Sums all the delays, then walks backwards, taking each step's delay off after scheduling it.
    // The default Error pattern has delays 0, 0.15 and 0.15: t starts at about 0.3 for the third
    // tap, drops to 0.15 for the second and 0 for the first. An empty sequence schedules nothing.
    double t = 0;
    for (const auto& step : sequence) t += step.Delay;
    for (auto step = sequence.rbegin(); step != sequence.rend(); ++step) {
        // The lambda copies the tap type because the sequence may be gone when the delay ends.
        engine::Timing::RunDelayed(std::max(t, 0.0),
                                   [type = step->VibrationType] { Vibrate(type); });
        t -= step->Delay;
    }
}

void VibratorDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    AddRequiredView(
        "CanVibrate", [] { return Vibrator::CanVibrate(); }, nullptr,
        std::numeric_limits<std::int32_t>::min() + 5);
}

void VibratorDebugger::InitializeOptionalParameters() {
    // Priorities run in blocks: taps from 1, presets from 10, effects from 20 and view haptics
    // from 30. A block that outgrows its range, such as a tenth tap, would share numbers with the
    // next one.
    int priority = 1;
    // Buttons come from the enum's name table, so a strength added there gets its button without a
    // change here.
    for (const auto& entry : EnumNames(VibrationType{}))
        AddOptionalButton(
            "Vibrate" + std::string(entry.name), [t = entry.value] { Vibrator::Vibrate(t); },
            priority++);
    priority = 10;
    for (auto preset : {VibrationPreset::Success, VibrationPreset::Warning, VibrationPreset::Error})
        AddOptionalButton(
            "VibratePreset" + engine::EnumToString(preset),
            [preset] { Vibrator::VibratePreset(preset); }, priority++);
    using E = VibrationEffectConstants;
    const std::pair<const char*, E> effects[] = {{"EFFECT_CLICK", E::EFFECT_CLICK},
                                                 {"EFFECT_TICK", E::EFFECT_TICK},
                                                 {"EFFECT_HEAVY_CLICK", E::EFFECT_HEAVY_CLICK},
                                                 {"EFFECT_DOUBLE_CLICK", E::EFFECT_DOUBLE_CLICK}};
    priority = 20;
    for (const auto& [name, effect] : effects)
        AddOptionalButton(
            name, [e = effect] { VibrationEffect::VibratePredefined(e); }, priority++);
    using H = HapticFeedbackConstants;
    // KEYBOARD_PRESS has the same value as KEYBOARD_TAP (3), so one button covers both.
    const std::pair<const char*, H> haptics[] = {
        {"HF_LONG_PRESS", H::LONG_PRESS},
        {"HF_VIRTUAL_KEY", H::VIRTUAL_KEY},
        {"HF_CONTEXT_CLICK", H::CONTEXT_CLICK},
        {"HF_KEYBOARD_TAP", H::KEYBOARD_TAP},
        {"HF_CLOCK_TICK", H::CLOCK_TICK},
        {"HF_KEYBOARD_RELEASE", H::KEYBOARD_RELEASE},
        {"HF_TEXT_HANDLE_MOVE", H::TEXT_HANDLE_MOVE},
        {"HF_GESTURE_START", H::GESTURE_START},
        {"HF_GESTURE_END", H::GESTURE_END},
        {"HF_CONFIRM", H::CONFIRM},
        {"HF_REJECT", H::REJECT},
        {"HF_VIRTUAL_KEY_RELEASE", H::VIRTUAL_KEY_RELEASE}};
    priority = 30;
    for (const auto& [name, key] : haptics)
        AddOptionalButton(
            name, [k = key] { HapticFeedback::Feedback(k); }, priority++);
}

void VibratorConfig::Describe(engine::Describer& d) {
    StoredModuleConfig::Describe(d);
    // Of this class's own fields only the duration is described; the mapping tables are not passed
    // to the describer here.
    d.Field("DefaultVibrationDuration", DefaultVibrationDuration);
}

}  // namespace QuorvaleGames::VibrationModule
