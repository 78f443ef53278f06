#include "services/liveops/update/Gatewarden.h"

#include "engine/core/Application.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/utilities/AppVersion.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace QuorvaleGames::GatewardenModule {

using Rigwright::InitializationResult;
using SkyvaneModule::Skyvane;

Gatewarden::Gatewarden() : logger_(&Utilities::LogManager::GetLogger("Gatewarden")) {}

bool Gatewarden::IsUpdateRequired(std::string_view minimum, std::string_view application) {
    const auto min = GameUtilities::AppVersion::Parse(minimum);
    const auto app = GameUtilities::AppVersion::Parse(application);
    return min && app && *min > *app;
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
