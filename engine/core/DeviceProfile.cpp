#include "engine/core/DeviceProfile.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace engine {

NetworkReachability DeviceProfile::ReachabilityAt(double realtime) const {
    auto value = NetworkReachability::ReachableViaLocalAreaNetwork;
    for (const auto& change : reachability)
        if (change.at <= realtime) value = change.value;
    return value;
}

namespace {
template <class T>
void Take(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
    } catch (const std::exception&) {
        LogWarning(std::string("Device profile: '") + key +
                   "' has the wrong type; keeping the default.");
    }
}
}  // namespace

DeviceProfile DeviceProfile::FromJson(const nlohmann::json& j) {
    DeviceProfile p;
    if (!j.is_object()) return p;
    p.raw = std::make_shared<const nlohmann::json>(j);
    Take(j, "bundleIdentifier", p.bundleIdentifier);
    Take(j, "productName", p.productName);
    Take(j, "companyName", p.companyName);
    Take(j, "version", p.version);
    Take(j, "platform", p.platform);
    Take(j, "isMobilePlatform", p.isMobilePlatform);
    Take(j, "deviceModel", p.deviceModel);
    Take(j, "operatingSystem", p.operatingSystem);
    Take(j, "displayRefreshRate", p.displayRefreshRate);
    Take(j, "screenWidth", p.screenWidth);
    Take(j, "screenHeight", p.screenHeight);
    Take(j, "dpi", p.dpi);
    Take(j, "systemLanguage", p.systemLanguage);
    Take(j, "culture", p.culture);
    Take(j, "region", p.region);
    Take(j, "advertisingId", p.advertisingId);
    Take(j, "randomSeed", p.randomSeed);
    Take(j, "sceneLoadSeconds", p.sceneLoadSeconds);
    Take(j, "wallClockUtc", p.wallClockUtc);
    Take(j, "utcOffsetMinutes", p.utcOffsetMinutes);
    if (auto it = j.find("reachability"); it != j.end()) {
        if (it->is_number_integer()) {
            p.reachability.push_back({0, static_cast<NetworkReachability>(it->get<int>())});
        } else if (it->is_array()) {
            for (const auto& e : *it) {
                if (!e.is_object() || !e.contains("value") || !e["value"].is_number_integer()) {
                    LogWarning(
                        "Device profile: a reachability entry needs {\"at\": seconds, \"value\": "
                        "0..2}.");
                    continue;
                }
                const int v = e["value"].get<int>();
                if (v < 0 || v > 2) continue;
                p.reachability.push_back({e.value("at", 0.0), static_cast<NetworkReachability>(v)});
            }
        }
    }
    if (auto it = j.find("background"); it != j.end() && it->is_array()) {
        for (const auto& e : *it) {
            if (!e.is_object() || !e.contains("at") || !e["at"].is_number() ||
                !e.contains("seconds") || !e["seconds"].is_number() ||
                e["seconds"].get<double>() < 0) {
                LogWarning(
                    "Device profile: a background entry needs {\"at\": seconds, \"seconds\": "
                    "seconds >= 0}.");
                continue;
            }
            p.background.push_back({e["at"].get<double>(), e["seconds"].get<double>()});
        }
        std::stable_sort(p.background.begin(), p.background.end(),
                         [](const auto& a, const auto& b) { return a.at < b.at; });
    }
    return p;
}

DeviceProfile DeviceProfile::FromFile(const std::filesystem::path& path) {
    auto j = ReadJsonFile(path);
    if (!j) {
        LogError("Device profile '" + path.string() +
                 "' could not be read; using the default device.");
        return {};
    }
    return FromJson(*j);
}

}  // namespace engine
