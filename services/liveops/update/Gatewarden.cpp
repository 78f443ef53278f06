/*
 * Holds the start-up chain back when the application is older than a configured minimum. The load
 * hook registers the configuration before starting the module, the start waits for Skyvane, and
 * CheckVersion then either reports at once or puts up a popup. For an optional update the pending
 * setter is kept in a member until the popup's static Closed event hands control back. Field
 * bindings and a debug page work on the same configuration.
 */
#include "services/liveops/update/Gatewarden.h"

#include "engine/core/Application.h"
#include "engine/core/Delegate.h"
#include "engine/core/SceneManager.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/utilities/AppVersion.h"
#include "services/liveops/remoteconfig/RemoteSetting.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "services/liveops/update/UpdateRequiredPopup.h"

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
    // Registration comes first so that Skyvane knows these fields before the start waits on it;
    // CheckVersion reads them right after that wait.
    Skyvane::RegisterConfig(Config());
    InitializeOnLoad();
}

void Gatewarden::Initialize(Rigwright::ResultSetter setResult) {
    // The result is ignored: when remote settings fail, the check runs on the values the
    // configuration already holds.
    AfterRequired(Skyvane::Instance(),
                  [this, setResult](InitializationResult) { CheckVersion(setResult); });
}

void Gatewarden::CheckVersion(const Rigwright::ResultSetter& setResult) {
    const auto config = Config();
    if (!IsUpdateRequired(config->minimumVersion, engine::Application::version()))
        return setResult(InitializationResult::Initialized);
    const auto popup = config->gatewardenPopupTemplate
                           ? engine::Instantiate(config->gatewardenPopupTemplate)
                           : UpdateRequiredPopup::BuildPopup();
    // A forced update never reports: the start-up chain stays behind the popup.
    if (config->forceUpdate) return;
    setResult_ = setResult;
    UpdateRequiredPopup::Closed() += engine::Delegate<void()>(this, &Gatewarden::OnPopupClosed);
}

void Gatewarden::OnPopupClosed() {
    // Removal needs a delegate equal to the one added: same object, same method. It goes first so
    // that a later Closed cannot report this start again.
    UpdateRequiredPopup::Closed() -= engine::Delegate<void()>(this, &Gatewarden::OnPopupClosed);
    if (setResult_) setResult_(InitializationResult::Initialized);
}

void GatewardenConfig::Describe(engine::Describer& d) {
    ModuleConfig::Describe(d);
    d.Field("Enabled", enabled, SkyvaneModule::RemoteSetting("gatewardenEnabled", true));
    d.Field("forceUpdate", forceUpdate, SkyvaneModule::RemoteSetting("forceUpdate", true));
    d.Field("minimumVersion", minimumVersion, SkyvaneModule::RemoteSetting("minimumVersion", true));
    d.Field("gatewardenPopupTemplate", gatewardenPopupTemplate);
    d.Field("appStoreLink", appStoreLink);
    d.Field("playStoreLink", playStoreLink);
}

void GatewardenDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    AddRequiredView(
        "forceUpdate", [] { return Gatewarden::Config() && Gatewarden::Config()->forceUpdate; },
        nullptr, 0);
    AddRequiredView(
        "minimumVersion",
        [] { return Gatewarden::Config() ? Gatewarden::Config()->minimumVersion : std::string(); },
        nullptr, 0);
    AddRequiredButton(
        "Open AppStore",
        [] {
            if (const auto config = Gatewarden::Config())
                engine::Application::OpenURL(config->appStoreLink);
        },
        0);
    AddRequiredButton(
        "Open PlayStore",
        [] {
            if (const auto config = Gatewarden::Config())
                engine::Application::OpenURL(config->playStoreLink);
        },
        0);
}

}  // namespace QuorvaleGames::GatewardenModule
