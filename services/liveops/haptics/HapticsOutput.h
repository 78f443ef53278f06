#pragma once
// Stand-in of the device's haptics: the platform vibrator and the view
// haptic feedback are not on this machine, so the haptics module records each
// tap or pattern it plays here instead, in the order played. Reset at every
// launch. Main thread only.

#include <optional>
#include <vector>

#include "services/liveops/haptics/VibrationTypes.h"

namespace QuorvaleGames::VibrationModule {

class HapticsOutput {
public:
    /// One played haptic: a tap of a strength, or a named pattern.
    struct Played {
        std::optional<VibrationType> type;
        std::optional<VibrationPreset> preset;
        friend bool operator==(const Played&, const Played&) = default;
    };

    static void Tap(VibrationType type);
    static void Pattern(VibrationPreset preset);
    /// Everything played since the launch.
    [[nodiscard]] static const std::vector<Played>& PlayedSoFar();

private:
    static std::vector<Played>& Log();
};

}  // namespace QuorvaleGames::VibrationModule
