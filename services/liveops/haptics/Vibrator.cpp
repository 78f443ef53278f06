#include "services/liveops/haptics/Vibrator.h"

#include "engine/core/Enum.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/runtime/LogManager.h"
#include "services/liveops/haptics/HapticsOutput.h"

namespace QuorvaleGames::VibrationModule {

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

void Vibrator::Vibrate(VibrationType type) {
    if (!Enabled()) return;
    HapticsOutput::Tap(type);
    Instance().logger_->Debug("Vibrated: " + engine::EnumToString(type));
}

void Vibrator::VibratePreset(VibrationPreset preset) {
    if (!Enabled()) return;
    HapticsOutput::Pattern(preset);
    Instance().logger_->Debug("Vibration preset: " + engine::EnumToString(preset));
}

void HapticsOutput::Tap(VibrationType type) {
    Log().push_back({type, std::nullopt});
}

void HapticsOutput::Pattern(VibrationPreset preset) {
    Log().push_back({std::nullopt, preset});
}

const std::vector<HapticsOutput::Played>& HapticsOutput::PlayedSoFar() {
    return Log();
}

std::vector<HapticsOutput::Played>& HapticsOutput::Log() {
    static std::vector<Played> played;
    static engine::ResetOnce reset([] { played.clear(); });
    return played;
}

void VibratorConfig::Describe(engine::Describer& d) {
    StoredModuleConfig::Describe(d);
    d.Field("DefaultVibrationDuration", DefaultVibrationDuration);
}

}  // namespace QuorvaleGames::VibrationModule
