#include "services/liveops/haptics/Vibrator.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Enum.h"
#include "engine/core/Timing.h"
#include "foundation/runtime/LogManager.h"
#include "services/liveops/haptics/AndroidHaptics.h"

namespace QuorvaleGames::VibrationModule {
namespace {

enum class HapticsPlatform { Android, IOS, Other };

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

void Vibrator::VibrateAndroid(const VibratorConfig& config, VibrationType type) {
    const auto effect = config.AndroidVibrationEffectFallbacks.at(type);
    if (VibrationEffect::VibratePredefined(effect)) return;
    if (HapticFeedback::Feedback(config.AndroidHapticFeedbackFallbacks.at(effect))) return;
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
            if (config) VibrateSequence(config->AndroidVibrationPresetFallbacks.at(preset));
            return;
        case HapticsPlatform::Other:
            Instance().logger_->Debug("Vibration preset: " + engine::EnumToString(preset));
            return;
    }
}

void Vibrator::VibrateSequence(const std::vector<VibrationSequence>& sequence) {
    if (!Enabled()) return;
    double t = 0;
    for (const auto& step : sequence) t += step.Delay;
    for (auto step = sequence.rbegin(); step != sequence.rend(); ++step) {
        engine::Timing::RunDelayed(std::max(t, 0.0),
                                   [type = step->VibrationType] { Vibrate(type); });
        t -= step->Delay;
    }
}

void VibratorConfig::Describe(engine::Describer& d) {
    StoredModuleConfig::Describe(d);
    d.Field("DefaultVibrationDuration", DefaultVibrationDuration);
}

}  // namespace QuorvaleGames::VibrationModule
