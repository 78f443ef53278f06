#pragma once
// The game's gate for haptics: a request goes on to the haptics module only
// while vibration is on in the saved settings (PlayerData::VibrationEnabled).
// The haptics module attaches itself as the output; while none is attached a
// request that passes the gate is dropped with a one-time warning, so a
// missing module is visible rather than silent. Main thread only.

#include <functional>

#include "gameplay/combat/feedback/VibrationTypes.h"

namespace Managers {

class VibrationManager {
public:
    using VibrationType = QuorvaleGames::VibrationModule::VibrationType;
    using VibrationPreset = QuorvaleGames::VibrationModule::VibrationPreset;

    /// Plays a named pattern when vibration is on.
    static void VibrateHigh(VibrationPreset preset);
    /// Plays one tap when vibration is on.
    static void Haptic(VibrationType type);

    /// The haptics module's two play calls.
    struct Output {
        std::function<void(VibrationType)> vibrate;
        std::function<void(VibrationPreset)> vibratePreset;
    };
    /// Attaches (or, with an empty Output, detaches) the haptics module. Reset at every launch.
    static void SetOutput(Output output);
};

}  // namespace Managers
