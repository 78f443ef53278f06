#include "platform/analytics/AnalyticsOutbox.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"

namespace platform {
namespace {

nlohmann::ordered_json ToJson(const engine::Value& value) {
    switch (value.Kind()) {
        case engine::ValueKind::Null:
            return nullptr;
        case engine::ValueKind::Bool:
            return value.Get<bool>();
        case engine::ValueKind::Int32:
        case engine::ValueKind::Int64:
            return value.AsInt64();
        case engine::ValueKind::UInt64:
            return value.Get<std::uint64_t>();
        case engine::ValueKind::Float:
        case engine::ValueKind::Double:
            return value.AsDouble();
        default:
            return value.ToString();
    }
}

}  // namespace

std::string AnalyticsOutbox::FileName(std::string_view sdk) {
    return "analytics-" + std::string(sdk) + ".jsonl";
}

void AnalyticsOutbox::Append(std::string_view sdk, std::string_view event,
                             const AnalyticsFields& params) {
    // Ordered, so the file shows the parameters in the order they were sent.
    nlohmann::ordered_json line{{"event", std::string(event)},
                                {"params", nlohmann::ordered_json::object()}};
    for (const auto& [key, value] : params) line["params"][key] = ToJson(value);
    const auto path = engine::Application::persistentDataPath() / FileName(sdk);
    if (!engine::AppendToFile(path, line.dump() + '\n'))
        engine::LogError("Analytics outbox not writable: " + path.string());
}

}  // namespace platform
