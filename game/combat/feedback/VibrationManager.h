#pragma once
// The game's gate for haptics: a request goes on to the haptics module only
// while vibration is on in the saved settings (PlayerData::VibrationEnabled).
// The output is the haptics module (Vibrator); while it is detached a request
// that passes the gate is dropped with a one-time warning, so a missing output
// is visible rather than silent. Main thread only.

#include <functional>

#include "services/liveops/haptics/VibrationTypes.h"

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
    /// Replaces the output (the haptics module, Vibrator, by default); an empty
    /// Output detaches it. Reset at every launch.
    static void SetOutput(Output output);
};

}  // namespace Managers
