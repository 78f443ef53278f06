#include "services/liveops/update/Gatewarden.h"

#include <charconv>
#include <limits>

#include "engine/core/Application.h"
#include "foundation/runtime/LogManager.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace QuorvaleGames::GatewardenModule {

using Rigwright::InitializationResult;
using SkyvaneModule::Skyvane;

Gatewarden::Gatewarden() : logger_(&Utilities::LogManager::GetLogger("Gatewarden")) {}

std::optional<std::vector<int>> Gatewarden::ParseVersion(std::string_view text) {
    std::vector<int> parts;
    while (true) {
        const auto dot = text.find('.');
        const auto part = text.substr(0, dot);
        int value = 0;
        const auto* end = part.data() + part.size();
        const auto [ptr, ec] = std::from_chars(part.data(), end, value);
        // Digits only: no sign, no blanks, nothing after the number.
        if (part.empty() || part.front() == '-' || ec != std::errc() || ptr != end)
            return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    return parts;
}

bool Gatewarden::IsUpdateRequired(std::string_view minimum, std::string_view application) {
    const auto min = ParseVersion(minimum);
    const auto app = ParseVersion(application);
    if (!min || !app) return false;
    // Lexicographic order gives the rule that a missing part counts lower.
    return *min > *app;
}

void Gatewarden::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "Gatewarden", [] { OnLoad(); });
}

void Gatewarden::OnLoad() {
    Skyvane::RegisterConfig(Config());
    InitializeOnLoad();
}

void Gatewarden::Initialize(Rigwright::ResultSetter setResult) {
    AfterRequired(Skyvane::Instance(),
                  [this, setResult](InitializationResult) { CheckVersion(setResult); });
}

void Gatewarden::CheckVersion(const Rigwright::ResultSetter& setResult) {
    const auto config = Config();
    const auto application = engine::Application::version();
    if (!IsUpdateRequired(config->minimumVersion, application))
        return setResult(InitializationResult::Initialized);
    if (config->forceUpdate) {
        // The player must update: the start-up chain stays behind this start.
        logger_->WarnFormat(
            "Application version {0} is older than the minimum version {1} and the update is "
            "forced: the start will not finish.",
            application, config->minimumVersion);
        logger_->Debug("The update popup is not built yet: nothing is shown.");
        return;
    }
    logger_->Debug(
        "The update popup is not built yet: the optional update is skipped at once (application "
        "version " +
        application + ", minimum version " + config->minimumVersion + ").");
    setResult(InitializationResult::Initialized);
}

void GatewardenConfig::Describe(engine::Describer& d) {
    StoredModuleConfig::Describe(d);
    d.Field("forceUpdate", forceUpdate);
    d.Field("minimumVersion", minimumVersion);
    d.Field("appStoreLink", appStoreLink);
    d.Field("playStoreLink", playStoreLink);
}

}  // namespace QuorvaleGames::GatewardenModule
