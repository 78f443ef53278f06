#pragma once
// The haptics module's configuration asset ("Config/VibratorConfig"): whether
// haptics play at all, how each strength and pattern maps onto the iOS and
// Android platform feedbacks, and the one-shot length. Haptics need no network.
// The mapping tables hold the values of a new asset; every key a call uses is
// present.

#include <cstdint>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "foundation/framework/ModuleConfig.h"
#include "services/liveops/haptics/VibrationTypes.h"

namespace QuorvaleGames::VibrationModule {

class VibratorConfig : public Rigwright::StoredModuleConfig<false> {  // Enabled: haptics play
public:
    void Describe(engine::Describer& d) override;

    engine::OrderedMap<VibrationType, ImpactFeedback> IOSImpactFeedbacks{
        {VibrationType::Soft, ImpactFeedback::Soft},
        {VibrationType::Selection, ImpactFeedback::Selection},
        {VibrationType::Light, ImpactFeedback::Light},
        {VibrationType::Medium, ImpactFeedback::Medium},
        {VibrationType::Rigid, ImpactFeedback::Rigid},
        {VibrationType::Heavy, ImpactFeedback::Heavy}};
    engine::OrderedMap<VibrationPreset, NotificationFeedback> IOSNotificationFeedbacks{
        {VibrationPreset::Warning, NotificationFeedback::Warning},
        {VibrationPreset::Error, NotificationFeedback::Error},
        {VibrationPreset::Success, NotificationFeedback::Success}};
    engine::OrderedMap<VibrationType, VibrationEffectConstants> AndroidVibrationEffectFallbacks{
        {VibrationType::Soft, VibrationEffectConstants::EFFECT_TICK},
        {VibrationType::Selection, VibrationEffectConstants::EFFECT_TICK},
        {VibrationType::Light, VibrationEffectConstants::EFFECT_TICK},
        {VibrationType::Medium, VibrationEffectConstants::EFFECT_CLICK},
        {VibrationType::Rigid, VibrationEffectConstants::EFFECT_HEAVY_CLICK},
        {VibrationType::Heavy, VibrationEffectConstants::EFFECT_HEAVY_CLICK}};
    engine::OrderedMap<VibrationEffectConstants, HapticFeedbackConstants>
        AndroidHapticFeedbackFallbacks{
            {VibrationEffectConstants::EFFECT_TICK, HapticFeedbackConstants::LONG_PRESS},
            {VibrationEffectConstants::EFFECT_DOUBLE_CLICK, HapticFeedbackConstants::VIRTUAL_KEY},
            {VibrationEffectConstants::EFFECT_CLICK, HapticFeedbackConstants::VIRTUAL_KEY},
            {VibrationEffectConstants::EFFECT_HEAVY_CLICK, HapticFeedbackConstants::VIRTUAL_KEY}};
    engine::OrderedMap<VibrationPreset, std::vector<VibrationSequence>>
        AndroidVibrationPresetFallbacks{
            {VibrationPreset::Success, {{VibrationType::Light, 0}, {VibrationType::Heavy, 0.15F}}},
            {VibrationPreset::Warning, {{VibrationType::Heavy, 0}, {VibrationType::Light, 0.15F}}},
            {VibrationPreset::Error,
             {{VibrationType::Heavy, 0},
              {VibrationType::Heavy, 0.15F},
              {VibrationType::Heavy, 0.15F}}}};

    /// Milliseconds of the one-shot fallback.
    std::int64_t DefaultVibrationDuration = 150;
};

}  // namespace QuorvaleGames::VibrationModule
