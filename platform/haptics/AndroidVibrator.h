#pragma once
// Stand-in of the Android vibrator service, the VibrationEffect factories and
// the player view's haptic feedback, reached by the haptics module through the
// engine's bridge to Android objects. It answers as the device profile says
// and records the recent calls handed to the platform (see RecentCalls), in
// order, with the engine time each was made at. Main thread only.
//   "sdk": {"haptics": {"apiLevel": 33, "hasVibrator": true,
//           "hasAmplitudeControl": true, "hapticFeedbackThrows": false}}

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class AndroidVibrator {
public:
    struct Settings {
        int apiLevel = 33;
        bool hasVibrator = true;
        bool hasAmplitudeControl = true;
        bool hapticFeedbackThrows = false;
    };

    /// One call the platform received: its Java name and whole-number arguments.
    struct Call {
        std::string method;
        std::vector<std::int64_t> args;
        double at = 0;  ///< engine time (scaled) of the call
        friend bool operator==(const Call& a, const Call& b) {
            return a.method == b.method && a.args == b.args;
        }
    };

    /// The profile's settings, read once per launch.
    [[nodiscard]] static const Settings& Device();

    // ---- the vibrator service ----
    [[nodiscard]] static bool HasVibrator() { return Device().hasVibrator; }
    [[nodiscard]] static bool HasAmplitudeControl() { return Device().hasAmplitudeControl; }
    /// "vibrate"(effect): the effect made last by a factory below.
    static void VibrateEffect();
    /// "vibrate"(milliseconds) and "vibrate"(pattern, repeat), the legacy calls.
    static void VibrateLegacy(std::int64_t milliseconds);
    static void VibrateLegacyPattern(const std::vector<std::int64_t>& pattern, int repeat);
    static void Cancel();

    // ---- VibrationEffect factories (API level 26+) and compositions (30+) ----
    /// Records the factory call (such as "createPredefined" with its arguments).
    static void CreateEffect(const std::string& factory, std::vector<std::int64_t> args);

    // ---- the player view ----
    /// "performHapticFeedback"(key) or (key, flags); throws when the profile says so.
    static bool PerformHapticFeedback(int key, const std::vector<std::int64_t>& flags);

    /// The recent calls of this launch, oldest first.
    [[nodiscard]] static const std::vector<Call>& Calls();

private:
    static void Record(std::string method, std::vector<std::int64_t> args);
};

}  // namespace platform
