/*
 * Collects three device texts as ordered key and value pairs and turns such a list into JSON text.
 */
#include "services/ads/network/ExtraParameters.h"

#include <nlohmann/json.hpp>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

ExtraParameters DeviceExtraParameters() {
    const auto& device = engine::Engine::Get().Device();
    return {{"app_version", device.version},
            {"device_model", device.deviceModel},
            {"os_version", device.operatingSystem}};
}

std::string ToJsonObject(const ExtraParameters& parameters) {
    // The ordered variant keeps insertion order, where plain nlohmann::json sorts its keys. A
    // repeated key keeps its first place but takes the last value.
    auto object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) object[key] = value;
    return object.dump();
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin
