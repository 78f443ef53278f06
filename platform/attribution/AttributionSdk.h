#pragma once
// Stand-in of the attribution SDK: the advertising-id query the system makes.
// Like the real SDK it answers on a worker thread, at the engine real time
// its latency gives (see WorkerAnswers), so callers must hand the answer to
// the main thread themselves. Behaviour comes from the device profile:
//   "advertisingId": "...",   the id it answers with (empty: not available)
//   "sdk": {"attribution": {"adIdDelaySeconds": 0.5, "neverAnswers": false}}

#include <functional>
#include <string>

namespace platform {

class AttributionSdk {
public:
    using AdvertisingIdCallback = std::function<void(const std::string&)>;

    struct Settings {
        double adIdDelaySeconds = 0.5;  // real seconds from request to answer
        bool neverAnswers = false;
    };

    /// Main thread. Asks for the device's advertising id; `callback` runs once,
    /// on a worker thread, after the profile's delay (never when the profile
    /// says the SDK never answers).
    static void RequestAdvertisingId(AdvertisingIdCallback callback);

    /// The profile's settings; a bad value logs a warning and keeps its default.
    [[nodiscard]] static Settings ReadSettings();
};

}  // namespace platform
