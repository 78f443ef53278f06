#pragma once
// The haptics module's configuration asset ("Config/VibratorConfig"): whether
// haptics play at all, and the one-shot length. Haptics need no network.

#include <cstdint>

#include "foundation/framework/ModuleConfig.h"

namespace QuorvaleGames::VibrationModule {

class VibratorConfig : public Rigwright::StoredModuleConfig<false> {  // Enabled: haptics play
public:
    void Describe(engine::Describer& d) override;

    /// Milliseconds of the one-shot fallback.
    std::int64_t DefaultVibrationDuration = 150;
};

}  // namespace QuorvaleGames::VibrationModule
