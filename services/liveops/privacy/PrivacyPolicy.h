#pragma once
// PrivacyPolicy, the privacy popup module. Its start downloads the privacy
// policy and the terms (markdown) side by side within the configured request
// time-out (context "PrivacyPolicy"): a download that succeeds replaces the
// packaged text in memory, one that fails keeps it, and either way the start
// reports Initialized; when the time-out comes first the start reports
// FailedToInitialize and whatever is still downloading is abandoned. Offline
// mode downloads nothing and fills empty texts with warning texts. Either
// popup shows whatever text is held at that moment. Main thread only.

#include <memory>
#include <string>

#include "engine/core/LoadHooks.h"
#include "engine/core/Routine.h"
#include "engine/web/WebOperation.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/Logger.h"
#include "services/liveops/privacy/PrivacyPolicyConfig.h"
#include "services/liveops/ui/PrefabTemplate.h"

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

    // ---- popups ----
    /// The policy or the terms in a popup: the wide-screen template when the
    /// screen is wider than high, else the portrait one. Returns the popup.
    static engine::Ref<engine::GameObject> ShowPrivacyPopup();
    static engine::Ref<engine::GameObject> ShowTermsAndConditions();
    [[nodiscard]] static std::string PrivacyPolicyText();
    [[nodiscard]] static std::string TermsAndConditionsText();

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    engine::Routine DownloadRoutine();
    /// Keeps the finished `request`'s text in `text`, or logs why not.
    void Take(const std::shared_ptr<engine::WebOperation>& request, std::string& text,
              const std::string& what) const;
    static engine::Ref<engine::GameObject> Show(const std::string& title, const std::string& text);
    /// Builds the popups' prefabs that no template object stands for.
    void LoadTemplates();
    void OnTimeout();
    void StopListening();

    Utilities::Logger* logger_;
    Rigwright::ResultSetter setResult_;
    engine::RoutineHandle download_;
    Rigwright::PrefabTemplate portraitTemplate_;
    Rigwright::PrefabTemplate wideTemplate_;
};

class PrivacyPolicyDebugger
    : public Rigwright::ModuleDebugger<PrivacyPolicyDebugger, PrivacyPolicy, PrivacyPolicyConfig> {
public:
    PrivacyPolicyDebugger() = default;

protected:
    void InitializeOptionalParameters() override;
};

}  // namespace QuorvaleGames::PrivacyPolicyPopup
