#include "platform/ads/MediationSdkUnits.h"

#include <exception>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform::mediation {

UnitBehaviour ReadUnit(const std::string& adUnitId) {
    UnitBehaviour unit;
    const SdkSettings profile("mediation");
    const auto* units = profile.Find("units");
    if (!units || !units->is_object()) return unit;
    const auto it = units->find(adUnitId);
    if (it == units->end() || !it->is_object()) return unit;
    const auto take = [&](const char* key, auto& out) {
        const auto value = it->find(key);
        if (value == it->end()) return;
        try {
            out = value->get<std::decay_t<decltype(out)>>();
        } catch (const std::exception&) {
            profile.Warn((std::string("units.") + adUnitId + "." + key).c_str(),
                         "has the wrong type; keeping the default.");
        }
    };
    take("fills", unit.fills);
    take("errorCode", unit.errorCode);
    take("revenue", unit.revenue);
    take("latencySeconds", unit.latencySeconds);
    take("neverAnswers", unit.neverAnswers);
    take("network", unit.network);
    take("rewards", unit.rewards);
    take("refreshSeconds", unit.refreshSeconds);
    take("adFormat", unit.adFormat);
    if (unit.latencySeconds < 0) unit.latencySeconds = 0;
    if (unit.refreshSeconds < 0) unit.refreshSeconds = 0;
    return unit;
}

void Answer(double latencySeconds, std::function<void()> answer) {
    WorkerAnswers::Schedule(engine::Time::realtimeSinceStartupAsDouble() + latencySeconds,
                            std::move(answer));
}

}  // namespace platform::mediation
