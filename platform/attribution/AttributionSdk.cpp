#include "platform/attribution/AttributionSdk.h"

#include <utility>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {

AttributionSdk::Settings AttributionSdk::ReadSettings() {
    Settings settings;
    const SdkSettings profile("attribution");
    profile.Take("adIdDelaySeconds", settings.adIdDelaySeconds);
    profile.Take("neverAnswers", settings.neverAnswers);
    if (settings.adIdDelaySeconds < 0) {
        profile.Warn("adIdDelaySeconds", "is negative; using 0.");
        settings.adIdDelaySeconds = 0;
    }
    return settings;
}

void AttributionSdk::RequestAdvertisingId(AdvertisingIdCallback callback) {
    const auto settings = ReadSettings();
    if (settings.neverAnswers || !callback) return;
    const double due = engine::Time::realtimeSinceStartupAsDouble() + settings.adIdDelaySeconds;
    WorkerAnswers::Schedule(
        due, [callback = std::move(callback), id = engine::Engine::Get().Device().advertisingId] {
            callback(id);
        });
}

}  // namespace platform
