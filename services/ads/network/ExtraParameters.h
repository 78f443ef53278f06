#pragma once
// The custom data every ad of the adapter hands the SDK: the application
// version, device model and operating-system texts the engine reports, as a
// compact JSON object in that order.

#include <string>
#include <utility>
#include <vector>

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

using ExtraParameters = std::vector<std::pair<std::string, std::string>>;

/// "app_version", "device_model" and "os_version" of the running device.
[[nodiscard]] ExtraParameters DeviceExtraParameters();
/// `parameters` as a JSON object of text members, in entry order (escaped,
/// so device texts with quotes stay one string each).
[[nodiscard]] std::string ToJsonObject(const ExtraParameters& parameters);

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin
