#pragma once
// PrivacyPolicy, the privacy popup module. Its start opens the time-out
// context "PrivacyPolicy" with the configured request time-out and runs the
// download routine; the routine reports Initialized when it ends and the
// time-out handler reports FailedToInitialize when the time-out comes first
// (the first report counts). The downloads and the popup views are not part
// of this build yet: offline mode fills empty texts with the warning texts,
// otherwise the packaged texts stay. Main thread only.

#include "engine/core/LoadHooks.h"
#include "engine/core/Routine.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/Logger.h"
#include "services/liveops/privacy/PrivacyPolicyConfig.h"

namespace QuorvaleGames::PrivacyPolicyPopup {

class PrivacyPolicyDebugger;

class PrivacyPolicy
    : public Rigwright::Module<PrivacyPolicy, PrivacyPolicyConfig, PrivacyPolicyDebugger> {
public:
    /// The named time-out bounding the download.
    static constexpr const char* TimeoutContext = "PrivacyPolicy";

    PrivacyPolicy();
    using Module::Initialize;

    // ---- load hooks ----
    /// Before the first scene: "PrivacyPolicy" asks for the debug page and
    /// starts when AutoInitialize is set.
    static void AddLoadHooks(engine::LoadHooks& hooks);
    static void OnLoad();

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    engine::Routine DownloadRoutine();
    void OnTimeout();
    void StopListening();

    Utilities::Logger* logger_;
    Rigwright::ResultSetter setResult_;
    engine::RoutineHandle download_;
};

class PrivacyPolicyDebugger
    : public Rigwright::ModuleDebugger<PrivacyPolicyDebugger, PrivacyPolicy, PrivacyPolicyConfig> {
public:
    PrivacyPolicyDebugger() = default;

protected:
    void InitializeOptionalParameters() override {}
};

}  // namespace QuorvaleGames::PrivacyPolicyPopup
