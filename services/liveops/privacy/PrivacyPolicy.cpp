/*
 * Fetches the privacy policy and the terms at start and shows either in a popup on request.
 * Initialize starts a download routine and a timeout that compete: whichever finishes first
 * silences the other and reports the result through the shared setter. Downloaded texts are
 * written into the configuration object, and the popup methods read them from there. Showing a
 * popup does not require a finished start; it uses whatever text the configuration holds at that
 * moment.
 */
#include "services/liveops/privacy/PrivacyPolicy.h"

#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/web/WebRequest.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/RoutineManager.h"
#include "foundation/runtime/TimeoutManager.h"
#include "services/liveops/privacy/PrivacyPolicyView.h"

namespace QuorvaleGames::PrivacyPolicyPopup {

using Rigwright::InitializationResult;
using Rigwright::TimeoutManager;

namespace {
constexpr const char* OfflinePolicyText =
    "WARNING: YOU ARE IN OFFLINE MODE AND \n NO PRIVACY POLICY TEXT FOUND IN CONFIG \n PLEASE "
    "ENTER PP TEXTS";
constexpr const char* OfflineTermsText =
    "WARNING: YOU ARE IN OFFLINE MODE AND \n NO TERMS AND CONDITIONS TEXT FOUND IN CONFIG \n "
    "PLEASE ENTER TC TEXTS";
/// A GET of `url`; none for a blank address.
std::shared_ptr<engine::WebOperation> StartDownload(const std::string& url) {
    // Covers empty and whitespace-only addresses. Those and a request that throws on sending both
    // give null, which Take treats as an unusable address.
    if (url.find_first_not_of(" \t\r\n") == std::string::npos) return nullptr;
    try {
        return engine::WebRequest::Get(url).Send();
    } catch (const std::exception& e) {
        engine::LogException(e);
        return nullptr;
    }
}

}  // namespace

PrivacyPolicy::PrivacyPolicy() : logger_(&Utilities::LogManager::GetLogger("PrivacyPolicy")) {}

void PrivacyPolicy::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "PrivacyPolicy", [] { OnLoad(); });
}

void PrivacyPolicy::OnLoad() {
    InitializeOnLoad();
}

void PrivacyPolicy::Initialize(Rigwright::ResultSetter setResult) {
    // Kept as a member because either DownloadRoutine or OnTimeout may report the result.
    setResult_ = std::move(setResult);
    LoadTemplates();
    // The timeout context is created before the routine starts, since listening on it is the
    // routine's first step.
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->CreateContext(TimeoutContext, Config()->requestTimeout);
    download_ = Rigwright::Routines::Extensions::Start(DownloadRoutine());
}

engine::Routine PrivacyPolicy::DownloadRoutine() {
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->StartListeningForTimeout(
            TimeoutContext, engine::Delegate<void()>(this, &PrivacyPolicy::OnTimeout));
    const auto config = Config();
    if (config->workOffline) {
        logger_->Info("Using Offline mode");
        // Placeholders fill only empty texts, so texts set in the configuration are kept.
        if (config->privacyPolicyText.empty()) config->privacyPolicyText = OfflinePolicyText;
        if (config->termsAndConditions.empty()) config->termsAndConditions = OfflineTermsText;
    } else {
        // Both downloads run at once; a blank address starts none.
        auto policy = StartDownload(config->privacyPolicyUrl);
        // Both requests are under way before the first wait, so the total time is that of the
        // slower one: 3 seconds for the policy and 2 for the terms take about 3, not 5. The policy
        // text is stored before the terms are awaited, so it survives a timeout caused by the
        // terms alone.
        auto terms = StartDownload(config->termsAndConditionsUrl);
        // The locals keep the operations alive; the predicates only look.
        if (policy) co_await engine::WaitUntil([p = policy.get()] { return p->isDone(); });
        Take(policy, config->privacyPolicyText, "Privacy Policy");
        if (terms) co_await engine::WaitUntil([t = terms.get()] { return t->isDone(); });
        Take(terms, config->termsAndConditions, "Terms and conditions");
    }
    // Listening ends before the result is reported, so the timeout cannot report a second one. A
    // failed download still ends in Initialized; only running out of time fails the start.
    StopListening();
    setResult_(InitializationResult::Initialized);
}

// `text` refers to the configuration's own field, so a success replaces it in place. Without a
// request or after a failed one it stays as it was, and the existing text serves as the fallback.
// A missing request is an error only if there is no such text.
void PrivacyPolicy::Take(const std::shared_ptr<engine::WebOperation>& request, std::string& text,
                         const std::string& what) const {
    if (!request) {
        if (text.empty())
            logger_->Error(what + " URL is invalid");
        else
            logger_->Warn(what + " URL is invalid, using default text");
        return;
    }
    const auto response = request->Response();
    if (response.Succeeded())
        text = response.text();
    else
        logger_->Error(what + " couldn't be fetched");
}

engine::Ref<engine::GameObject> PrivacyPolicy::ShowPrivacyPopup() {
    return Show("Privacy Policy", PrivacyPolicyText());
}

engine::Ref<engine::GameObject> PrivacyPolicy::ShowTermsAndConditions() {
    return Show("Terms & Conditions", TermsAndConditionsText());
}

std::string PrivacyPolicy::PrivacyPolicyText() {
    const auto config = Config();
    return config ? config->privacyPolicyText : std::string();
}

std::string PrivacyPolicy::TermsAndConditionsText() {
    const auto config = Config();
    return config ? config->termsAndConditions : std::string();
}

// Builds the popup from the template for the screen's shape, or from code if that yields nothing,
// then fills in the title and text. The returned reference is empty if no view was found, so
// callers must check it before use.
engine::Ref<engine::GameObject> PrivacyPolicy::Show(const std::string& title,
                                                    const std::string& text) {
    const auto config = Config();
    const auto screen = engine::ui::ScreenSize();
    // A square screen counts as portrait.
    const bool wide = screen.x > screen.y;
    engine::Ref<engine::GameObject> popup;
    if (config) {
        auto& self = Instance();
        popup = wide ? self.wideTemplate_.Instantiate(config->wideScreenTemplate)
                     : self.portraitTemplate_.Instantiate(config->portraitTemplate);
    }
    if (!popup) popup = PrivacyPolicyView::BuildPopup();
    auto view = popup ? popup->GetComponent<PrivacyPolicyView>() : engine::Ref<PrivacyPolicyView>();
    if (!view) {
        Instance().logger_->Error("The privacy popup has no PrivacyPolicyView: nothing is shown.");
        // Without its view the popup could show neither title nor text, so the object is destroyed
        // instead of being left on screen.
        if (popup) engine::Destroy(popup);
        return {};
    }
    view->SetTitle(title);
    view->SetText(text);
    return popup;
}

void PrivacyPolicy::LoadTemplates() {
    const auto config = Config();
    if (!config) return;
    // An address is loaded only where the configuration has no direct template for that shape.
    // This runs at the start, ahead of the downloads.
    if (!config->portraitTemplate) portraitTemplate_.Load(config->portraitTemplateAddress);
    if (!config->wideScreenTemplate) wideTemplate_.Load(config->wideScreenTemplateAddress);
}

void PrivacyPolicy::OnTimeout() {
    // Whatever the routine has not done by now is abandoned.
    Rigwright::Routines::Extensions::Stop(download_);
    StopListening();
    setResult_(InitializationResult::FailedToInitialize);
}

// Names the same context, object and method as the listening call in DownloadRoutine; the two must
// be changed together. Both the normal end and the timeout come through here.
void PrivacyPolicy::StopListening() {
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->StopListeningForTimeout(
            TimeoutContext, engine::Delegate<void()>(this, &PrivacyPolicy::OnTimeout));
}

void PrivacyPolicyConfig::Describe(engine::Describer& d) {
    StoredModuleConfig::Describe(d);
    d.Field("workOffline", workOffline);
    d.Field("requestTimeout", requestTimeout);
    d.Field("portraitTemplate", portraitTemplate);
    d.Field("portraitTemplateAddress", portraitTemplateAddress);
    d.Field("wideScreenTemplate", wideScreenTemplate);
    d.Field("wideScreenTemplateAddress", wideScreenTemplateAddress);
    d.Field("privacyPolicyUrl", privacyPolicyUrl);
    d.Field("termsAndConditionsUrl", termsAndConditionsUrl);
    d.Field("privacyPolicyText", privacyPolicyText);
    d.Field("termsAndConditions", termsAndConditions);
}

// Both buttons go through the public popup calls, so they show the texts as the configuration
// holds them at the time of the press.
void PrivacyPolicyDebugger::InitializeOptionalParameters() {
    AddOptionalButton(
        "ShowPrivacyPopup", [] { PrivacyPolicy::ShowPrivacyPopup(); }, 0);
    AddOptionalButton(
        "ShowTermsAndConditions", [] { PrivacyPolicy::ShowTermsAndConditions(); }, 0);
}

}  // namespace QuorvaleGames::PrivacyPolicyPopup
