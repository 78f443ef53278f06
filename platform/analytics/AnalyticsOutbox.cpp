#include "platform/analytics/AnalyticsOutbox.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"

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

struct Launch {
    std::set<std::string, std::less<>> trimmed;  // outboxes already looked at this run
};

/// The newest whole lines of the file within KeepBytes; none when it holds no more
/// (or cannot be read).
std::optional<std::string> NewestLines(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size <= AnalyticsOutbox::KeepBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(size - AnalyticsOutbox::KeepBytes));
    std::string tail(std::istreambuf_iterator<char>(in), {});
    if (tail.size() != AnalyticsOutbox::KeepBytes) return std::nullopt;  // not read: keep it all
    const auto firstWhole = tail.find('\n');
    return firstWhole == std::string::npos ? std::string() : tail.substr(firstWhole + 1);
}

/// Cuts the file to its newest lines; a failed write leaves it whole.
void KeepNewest(const std::filesystem::path& path) {
    const auto kept = NewestLines(path);
    if (!kept) return;
    const auto name = path.filename().string();
    if (!engine::WriteFileAtomically(path, *kept)) {
        engine::LogWarning("Analytics outbox " + name + " could not be cut; it is kept whole.");
        return;
    }
    engine::LogInfo("Analytics outbox " + name + " cut to its newest " +
                    std::to_string(kept->size()) + " bytes.");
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
    if (engine::ResetOnce::Static<Launch>().trimmed.emplace(sdk).second) KeepNewest(path);
    if (!engine::AppendToFile(path, line.dump() + '\n'))
        engine::LogError("Analytics outbox not writable: " + path.string());
}

}  // namespace platform
