#include "platform/attribution/AttributionSdk.h"

#include <utility>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {
namespace {

template <class T>
void Take(const nlohmann::json& section, const char* key, T& out) {
    auto it = section.find(key);
    if (it == section.end()) return;
    try {
        out = it->get<T>();
    } catch (const std::exception&) {
        engine::LogWarning(std::string("Device profile: sdk.attribution.") + key +
                           " has the wrong type; keeping the default.");
    }
}

}  // namespace

AttributionSdk::Settings AttributionSdk::ReadSettings() {
    Settings settings;
    const auto& raw = engine::Engine::Get().Device().raw;
    const auto sdk = raw.find("sdk");
    if (sdk == raw.end() || !sdk->is_object()) return settings;
    const auto section = sdk->find("attribution");
    if (section == sdk->end() || !section->is_object()) return settings;
    Take(*section, "adIdDelaySeconds", settings.adIdDelaySeconds);
    Take(*section, "neverAnswers", settings.neverAnswers);
    if (settings.adIdDelaySeconds < 0) {
        engine::LogWarning(
            "Device profile: sdk.attribution.adIdDelaySeconds is negative; using 0.");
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
